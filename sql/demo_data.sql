-- Restaurante de demostración: "El Budare de la Esquina".
--
-- Se carga después de erp_schema.sql en una base recién creada (scripts/run)
-- y deja un restaurante en plena actividad: mesas ocupadas y con alertas,
-- comandas en cocina, reservas, lista de espera y mesas de feria.
-- Las fechas y horas se calculan al cargar, así que la demo siempre está al día.
--
-- Usuarios (se entra escribiendo el identificador):
--   ADMIN    Ana Rodríguez    administrador (tipper 1): ve delivery y mesas abiertas,
--                             pide la pre-cuenta y divide cuentas
--   MESERO   Carlos Pérez     mesero del salón (tipper 2)
--   MESERO2  José Hernández   mesero de la terraza (tipper 2)
--   COCINA   Pedro Gómez      cocina (tipper 3); usa "Ver Comandas" desde el menú
--   FERIA    Luisa Martínez   kiosko de feria (tipper 8)
--
-- Precios: preart1 en bolívares y preartd1 en dólares, ambos sin impuestos,
-- a una tasa de referencia de 100 Bs por dólar; preartd1 = 0 = sin precio en $.

SET NAMES utf8mb4;

-- ---------------------------------------------------------------------------
-- Impuestos y contador de comandas
-- ---------------------------------------------------------------------------

-- La fila con FecIva más reciente es la vigente.
INSERT INTO iva (ivag, ivar, ivaa, FecIva) VALUES
  (12.00, 8.00, 22.00, '2015-01-01'),
  (16.00, 8.00, 31.00, '2023-01-01');

-- Última comanda emitida: CMCM40 (ver las comandas al final).
UPDATE numeros SET nrofvcm = 40;

-- ---------------------------------------------------------------------------
-- Personal
-- ---------------------------------------------------------------------------

INSERT INTO personal (codper, nomper, rifper, tipper, dirper, telper) VALUES
  ('001', 'Ana Rodríguez',  'ADMIN',   '1', 'Salón',       '04141230001'),
  ('002', 'Carlos Pérez',   'MESERO',  '2', 'Salón',       '04241230002'),
  ('003', 'José Hernández', 'MESERO2', '2', 'Terraza',     '04121230003'),
  ('004', 'Pedro Gómez',    'COCINA',  '3', 'Sin Asignar', '04161230004'),
  ('005', 'Luisa Martínez', 'FERIA',   '8', 'Feria',       '04141230005');

-- ---------------------------------------------------------------------------
-- Mesas
-- ---------------------------------------------------------------------------
-- tipomesa: 1 normal, 2 delivery, 3 mesa abierta, 8 feria, 9 cortesía.
-- alerta: 1 ninguna, 2 llaman al mesero, 3 piden pre-cuenta, 5 QR generado.
-- RESERVA 2 = reservada: cada mesa reservada tiene una sola reserva activa
-- (más abajo), porque el plano la muestra con los datos de esa reserva.
-- filtrom agrupa por zona: 1 salón, 2 terraza, 3 barra, 4 feria.

INSERT INTO mesaspv (mesapv, permesapv, mesapvn, filtrom, statusm, alerta, tipomesa, ubicamesa, origen_mesapvn, RESERVA) VALUES
  ('S01', 'Carlos Pérez',   'S01', 1, 1, 1, 1, 'Salón',   NULL,  1),
  ('S02', 'Carlos Pérez',   'S02', 1, 1, 1, 1, 'Salón',   NULL,  1),
  ('S03', 'Carlos Pérez',   'S03', 1, 1, 3, 1, 'Salón',   NULL,  1),  -- ocupada, pide la pre-cuenta
  ('S04', 'Carlos Pérez',   'S04', 1, 1, 1, 1, 'Salón',   NULL,  1),
  ('S05', 'Carlos Pérez',   'S05', 1, 1, 2, 1, 'Salón',   NULL,  1),  -- recién sentados, llaman al mesero
  ('S06', 'Carlos Pérez',   'S06', 1, 1, 1, 1, 'Salón',   NULL,  1),  -- ocupada, mesa principal de S07
  ('S07', 'Carlos Pérez',   'S07', 1, 0, 1, 1, 'Salón',   'S06', 1),  -- unida a S06
  ('S08', 'Carlos Pérez',   'S08', 1, 1, 1, 1, 'Salón',   NULL,  1),
  ('S09', '',               'S09', 1, 1, 1, 1, 'Salón',   NULL,  1),
  ('S10', 'Carlos Pérez',   'S10', 1, 1, 1, 1, 'Salón',   NULL,  2),  -- reservada hoy
  ('S11', '',               'S11', 1, 1, 1, 1, 'Salón',   NULL,  1),
  ('S12', '',               'S12', 1, 1, 1, 1, 'Salón',   NULL,  2),  -- reservada el mes que viene
  ('T01', 'José Hernández', 'T01', 2, 1, 1, 1, 'Terraza', NULL,  1),
  ('T02', 'José Hernández', 'T02', 2, 1, 2, 1, 'Terraza', NULL,  1),  -- ocupada, llaman al mesero
  ('T03', 'José Hernández', 'T03', 2, 1, 1, 1, 'Terraza', NULL,  1),
  ('T04', 'José Hernández', 'T04', 2, 1, 1, 1, 'Terraza', NULL,  1),
  ('T05', 'José Hernández', 'T05', 2, 1, 1, 1, 'Terraza', NULL,  2),  -- reservada mañana
  ('T06', 'José Hernández', 'T06', 2, 1, 1, 1, 'Terraza', NULL,  1),
  ('T07', 'José Hernández', 'T07', 2, 1, 5, 1, 'Terraza', NULL,  1),  -- el cliente generó el QR
  ('T08', '',               'T08', 2, 1, 1, 1, 'Terraza', NULL,  2),  -- reservada en unos días
  ('B01', '',               'B01', 3, 1, 1, 1, 'Barra',   NULL,  1),
  ('B02', '',               'B02', 3, 1, 1, 1, 'Barra',   NULL,  1),
  ('B03', '',               'B03', 3, 1, 1, 1, 'Barra',   NULL,  1),
  ('B04', '',               'B04', 3, 1, 1, 1, 'Barra',   NULL,  1),
  ('D01', '',               'D01', 3, 1, 1, 2, 'Barra',   NULL,  1),  -- delivery
  ('D02', '',               'D02', 3, 1, 1, 2, 'Barra',   NULL,  1),  -- delivery
  ('A01', '',               'A01', 1, 1, 1, 3, 'Salón',   NULL,  1),  -- mesa abierta
  ('A02', '',               'A02', 2, 1, 1, 3, 'Terraza', NULL,  1),  -- mesa abierta
  ('C01', 'Ana Rodríguez',  'C01', 1, 1, 1, 9, 'Salón',   NULL,  1),  -- cortesía
  ('F01', '',               'F01', 4, 1, 1, 8, 'Feria',   NULL,  1),
  ('F02', '',               'F02', 4, 1, 1, 8, 'Feria',   NULL,  1),  -- pedido en cocina
  ('F03', '',               'F03', 4, 1, 1, 8, 'Feria',   NULL,  1),
  ('F04', '',               'F04', 4, 1, 1, 8, 'Feria',   NULL,  1),  -- pedido listo para entregar
  ('F05', '',               'F05', 4, 1, 1, 8, 'Feria',   NULL,  1),
  ('F06', '',               'F06', 4, 1, 1, 8, 'Feria',   NULL,  1);

-- Clientes de feria atendidos en este momento (se les avisa por WhatsApp).
UPDATE mesaspv SET NOMBRER = 'María González', TELEFONOR = '584141234567', CEDULAR = 'V12345678'
 WHERE mesapvn = 'F02';
UPDATE mesaspv SET NOMBRER = 'Pedro Ramírez', TELEFONOR = '584241112233', CEDULAR = ''
 WHERE mesapvn = 'F04';

-- ---------------------------------------------------------------------------
-- Clientes
-- ---------------------------------------------------------------------------
-- codcli: la cédula o el RIF; sin cédula, el teléfono.

INSERT INTO clientes (codcli, rifcli, nomcli, telcli) VALUES
  ('V12345678',    'V12345678',    'María González',            '584141234567'),
  ('584241112233', '584241112233', 'Pedro Ramírez',             '584241112233'),
  ('V20111222',    'V20111222',    'Luis Fernández',            '584140001122'),
  ('V18765432',    'V18765432',    'Valentina Suárez',          '584247654321'),
  ('J298765432',   'J298765432',   'Inversiones El Ávila C.A.', '582129876543');

-- ---------------------------------------------------------------------------
-- Catálogo
-- ---------------------------------------------------------------------------
-- codgru es el nombre de la categoría; "EXTRAS" son los adicionales que el
-- mesero agrega a un plato al revisar el pedido.

INSERT INTO grupos (codgru) VALUES
  ('AREPAS'), ('CACHAPAS'), ('HAMBURGUESAS'), ('PEPITOS Y PARRILLA'), ('ENTRADAS'),
  ('JUGOS Y BATIDOS'), ('BEBIDAS'), ('CERVEZAS Y TRAGOS'), ('POSTRES Y HELADOS'), ('EXTRAS');

-- Líneas de producto, y las líneas que agrupan los sabores en el selector.
INSERT INTO lineas (codlin) VALUES
  ('Platos'), ('Entradas'), ('Bebidas frías'), ('Bebidas calientes'), ('Licores'),
  ('Dulces'), ('Adicionales'),
  ('Tropicales'), ('Cítricos'), ('Frutos rojos'), ('Clásicos'), ('Especiales'),
  ('Salsas de la casa');

-- iva: 2 general, 3 reducida, 4 adicional (licores), 1 exento.
-- proad: 1 disponible, 3 agotado. ubicacion: estación que lo prepara.
-- codmar + mesgtia: se vende con sabores de esa familia, hasta mesgtia (0 = sin límite).
INSERT INTO articulos (codart, desart, obsart, preart1, preartd1, iva, isc, icuiv, codgru, codlin, proad, codmar, mesgtia, tippro, ubicacion) VALUES
  -- Arepas
  ('ARE01', 'Arepa reina pepiada', 'Pollo desmechado con aguacate y mayonesa.', 450.00, 4.50, 2, 0, '.f.', 'AREPAS', 'Platos', 1, '', 0, 1, 'Cocina'),
  ('ARE02', 'Arepa pelúa', 'Carne mechada con queso amarillo rallado.', 500.00, 5.00, 2, 0, '.f.', 'AREPAS', 'Platos', 1, '', 0, 1, 'Cocina'),
  ('ARE03', 'Arepa dominó', 'Caraotas negras y queso blanco rallado.', 380.00, 3.80, 2, 0, '.f.', 'AREPAS', 'Platos', 1, '', 0, 1, 'Cocina'),
  ('ARE04', 'Arepa de pernil', 'Pernil horneado con salsa de la casa.', 500.00, 5.00, 2, 0, '.f.', 'AREPAS', 'Platos', 1, '', 0, 1, 'Cocina'),
  ('ARE05', 'Arepa catira', 'Pollo desmechado con queso amarillo.', 480.00, 4.80, 2, 0, '.f.', 'AREPAS', 'Platos', 1, '', 0, 1, 'Cocina'),
  ('ARE06', 'Arepa de queso de mano', 'Rellena de queso de mano fresco.', 420.00, 4.20, 2, 0, '.f.', 'AREPAS', 'Platos', 1, '', 0, 1, 'Cocina'),
  ('ARE07', 'Arepas solas (2 und)', 'Dos arepas asadas para acompañar.', 80.00, 0.00, 1, 0, '.f.', 'AREPAS', 'Platos', 1, '', 0, 1, 'Cocina'),
  ('ARE08', 'Arepa de pabellón', 'Carne mechada, caraotas, tajadas y queso.', 550.00, 5.50, 2, 0, '.f.', 'AREPAS', 'Platos', 3, '', 0, 1, 'Cocina'),
  -- Cachapas
  ('CAC01', 'Cachapa con queso de mano', 'Cachapa de maíz tierno con queso de mano.', 600.00, 6.00, 2, 0, '.f.', 'CACHAPAS', 'Platos', 1, '', 0, 1, 'Cocina'),
  ('CAC02', 'Cachapa con cochino frito', 'Con queso de mano y cochino frito.', 850.00, 8.50, 2, 0, '.f.', 'CACHAPAS', 'Platos', 1, '', 0, 1, 'Cocina'),
  ('CAC03', 'Cachapa con queso guayanés', 'Con queso guayanés y mantequilla.', 650.00, 6.50, 2, 0, '.f.', 'CACHAPAS', 'Platos', 1, '', 0, 1, 'Cocina'),
  ('CAC04', 'Cachapa sola', 'Cachapa de maíz tierno con mantequilla.', 350.00, 3.50, 2, 0, '.f.', 'CACHAPAS', 'Platos', 1, '', 0, 1, 'Cocina'),
  -- Hamburguesas
  ('HAM01', 'Hamburguesa clásica', 'Carne de res, queso, lechuga, tomate y salsas.', 650.00, 6.50, 2, 0, '.f.', 'HAMBURGUESAS', 'Platos', 1, '', 0, 1, 'Parrilla'),
  ('HAM02', 'Hamburguesa doble carne', 'Dos carnes de res y doble queso.', 900.00, 9.00, 2, 0, '.f.', 'HAMBURGUESAS', 'Platos', 1, '', 0, 1, 'Parrilla'),
  ('HAM03', 'Hamburguesa de pollo', 'Pechuga a la plancha con queso y vegetales.', 700.00, 7.00, 2, 0, '.f.', 'HAMBURGUESAS', 'Platos', 1, '', 0, 1, 'Parrilla'),
  ('HAM04', 'Hamburguesa mixta', 'Carne de res y pechuga de pollo.', 950.00, 9.50, 2, 0, '.f.', 'HAMBURGUESAS', 'Platos', 1, '', 0, 1, 'Parrilla'),
  ('HAM05', 'Hamburguesa de la casa', 'Carne, huevo, tocineta, jamón, queso y papitas.', 1050.00, 10.50, 2, 0, '.f.', 'HAMBURGUESAS', 'Platos', 1, '', 0, 1, 'Parrilla'),
  ('HAM06', 'Perro caliente especial', 'Con repollo, cebolla, papitas y queso rallado.', 350.00, 3.50, 2, 0, '.f.', 'HAMBURGUESAS', 'Platos', 1, '', 0, 1, 'Parrilla'),
  -- Pepitos y parrilla
  ('PEP01', 'Pepito de carne', 'Pan campesino con lomito, papitas y salsas.', 950.00, 9.50, 2, 0, '.f.', 'PEPITOS Y PARRILLA', 'Platos', 1, '', 0, 1, 'Parrilla'),
  ('PEP02', 'Pepito de pollo', 'Pan campesino con pollo, papitas y salsas.', 850.00, 8.50, 2, 0, '.f.', 'PEPITOS Y PARRILLA', 'Platos', 1, '', 0, 1, 'Parrilla'),
  ('PEP03', 'Pepito mixto', 'Lomito y pollo, con queso gratinado.', 1050.00, 10.50, 2, 0, '.f.', 'PEPITOS Y PARRILLA', 'Platos', 1, '', 0, 1, 'Parrilla'),
  ('PAR01', 'Parrilla para dos', 'Carne, pollo, chorizo y morcilla con yuca y ensalada.', 2800.00, 28.00, 2, 0, '.f.', 'PEPITOS Y PARRILLA', 'Platos', 1, '', 0, 1, 'Parrilla'),
  ('PAR02', 'Churrasco con papas', 'Churrasco de 300 g con papas fritas.', 1400.00, 14.00, 2, 0, '.f.', 'PEPITOS Y PARRILLA', 'Platos', 1, '', 0, 1, 'Parrilla'),
  ('PAR03', 'Medio pollo a la brasa', 'Con hallaquitas y ensalada rallada.', 900.00, 9.00, 2, 0, '.f.', 'PEPITOS Y PARRILLA', 'Platos', 3, '', 0, 1, 'Parrilla'),
  ('PAR04', 'Chorizo carupanero (2 und)', 'Con arepitas y guasacaca.', 500.00, 5.00, 2, 0, '.f.', 'PEPITOS Y PARRILLA', 'Platos', 1, '', 0, 1, 'Parrilla'),
  -- Entradas
  ('ENT01', 'Tequeños (6 und)', 'Palitos de queso blanco fritos. Elige 2 salsas.', 500.00, 5.00, 2, 0, '.f.', 'ENTRADAS', 'Entradas', 1, 'SALSAS', 2, 1, 'Cocina'),
  ('ENT02', 'Tequeños (12 und)', 'Para compartir, con todas las salsas que quieras.', 900.00, 9.00, 2, 0, '.f.', 'ENTRADAS', 'Entradas', 1, 'SALSAS', 0, 1, 'Cocina'),
  ('ENT03', 'Empanada de carne mechada', 'Empanada de maíz frita.', 200.00, 2.00, 3, 0, '.f.', 'ENTRADAS', 'Entradas', 1, '', 0, 1, 'Cocina'),
  ('ENT04', 'Empanada de queso', 'Empanada de maíz frita con queso blanco.', 180.00, 1.80, 3, 0, '.f.', 'ENTRADAS', 'Entradas', 1, '', 0, 1, 'Cocina'),
  ('ENT05', 'Empanada de cazón', 'Empanada margariteña de cazón guisado.', 220.00, 2.20, 3, 0, '.f.', 'ENTRADAS', 'Entradas', 3, '', 0, 1, 'Cocina'),
  ('ENT06', 'Tostones con queso', 'Plátano verde frito con queso rallado.', 400.00, 4.00, 2, 0, '.f.', 'ENTRADAS', 'Entradas', 1, '', 0, 1, 'Cocina'),
  ('ENT07', 'Yuca frita con guasacaca', 'Bastones de yuca crujientes.', 350.00, 3.50, 2, 0, '.f.', 'ENTRADAS', 'Entradas', 1, '', 0, 1, 'Cocina'),
  ('ENT08', 'Papas fritas', 'Ración de papas fritas.', 300.00, 3.00, 2, 0, '.f.', 'ENTRADAS', 'Entradas', 1, '', 0, 1, 'Cocina'),
  ('ENT09', 'Bollitos pelones', 'Bolitas de maíz rellenas de carne, en salsa.', 450.00, 4.50, 2, 0, '.f.', 'ENTRADAS', 'Entradas', 1, '', 0, 1, 'Cocina'),
  -- Jugos y batidos
  ('JUG01', 'Jugo natural', 'Vaso de 400 ml. Hasta 2 frutas.', 250.00, 2.50, 3, 0, '.f.', 'JUGOS Y BATIDOS', 'Bebidas frías', 1, 'JUGOS', 2, 1, 'Barra'),
  ('JUG02', 'Jarra de jugo natural (1 L)', 'Mezcla las frutas que quieras.', 600.00, 6.00, 3, 0, '.f.', 'JUGOS Y BATIDOS', 'Bebidas frías', 1, 'JUGOS', 0, 1, 'Barra'),
  ('JUG03', 'Batido de fruta', 'Fruta con leche y hielo. Una fruta.', 300.00, 3.00, 3, 0, '.f.', 'JUGOS Y BATIDOS', 'Bebidas frías', 1, 'JUGOS', 1, 1, 'Barra'),
  ('JUG04', 'Merengada', 'Fruta con leche y helado de mantecado.', 350.00, 3.50, 3, 0, '.f.', 'JUGOS Y BATIDOS', 'Bebidas frías', 1, 'JUGOS', 1, 1, 'Barra'),
  ('JUG05', 'Papelón con limón', 'Bien frío, como en casa.', 200.00, 2.00, 3, 0, '.f.', 'JUGOS Y BATIDOS', 'Bebidas frías', 1, '', 0, 1, 'Barra'),
  ('JUG06', 'Chicha venezolana', 'De arroz, con canela y leche condensada.', 300.00, 3.00, 3, 0, '.f.', 'JUGOS Y BATIDOS', 'Bebidas frías', 1, '', 0, 1, 'Barra'),
  -- Bebidas
  ('BEB01', 'Refresco 355 ml', 'Lata, varios sabores.', 150.00, 1.50, 2, 0, '.f.', 'BEBIDAS', 'Bebidas frías', 1, '', 0, 1, 'Barra'),
  ('BEB02', 'Refresco 1,5 L', 'Para compartir.', 300.00, 3.00, 2, 0, '.f.', 'BEBIDAS', 'Bebidas frías', 1, '', 0, 1, 'Barra'),
  ('BEB03', 'Malta', 'Botella de 250 ml.', 150.00, 1.50, 2, 0, '.f.', 'BEBIDAS', 'Bebidas frías', 1, '', 0, 1, 'Barra'),
  ('BEB04', 'Agua mineral 600 ml', 'Con o sin gas.', 100.00, 1.00, 1, 0, '.f.', 'BEBIDAS', 'Bebidas frías', 1, '', 0, 1, 'Barra'),
  ('BEB05', 'Café negro', 'Taza pequeña.', 120.00, 0.00, 3, 0, '.f.', 'BEBIDAS', 'Bebidas calientes', 1, '', 0, 1, 'Barra'),
  ('BEB06', 'Café marrón', 'Café con leche, taza pequeña.', 150.00, 0.00, 3, 0, '.f.', 'BEBIDAS', 'Bebidas calientes', 1, '', 0, 1, 'Barra'),
  ('BEB07', 'Guayoyo', 'Café colado suave.', 100.00, 0.00, 3, 0, '.f.', 'BEBIDAS', 'Bebidas calientes', 1, '', 0, 1, 'Barra'),
  ('BEB08', 'Té frío', 'Con limón.', 180.00, 1.80, 2, 0, '.f.', 'BEBIDAS', 'Bebidas frías', 1, '', 0, 1, 'Barra'),
  ('BEB09', 'Chocolate caliente', 'Chocolate venezolano con leche.', 250.00, 2.50, 3, 0, '.f.', 'BEBIDAS', 'Bebidas calientes', 1, '', 0, 1, 'Barra'),
  -- Cervezas y tragos
  ('CER01', 'Cerveza Polar Pilsen', 'Tercio de 222 ml.', 150.00, 1.50, 2, 0, '.f.', 'CERVEZAS Y TRAGOS', 'Licores', 1, '', 0, 1, 'Barra'),
  ('CER02', 'Cerveza Solera Verde', 'Tercio de 222 ml.', 180.00, 1.80, 2, 0, '.f.', 'CERVEZAS Y TRAGOS', 'Licores', 1, '', 0, 1, 'Barra'),
  ('CER03', 'Cerveza Polar Light', 'Tercio de 222 ml.', 150.00, 1.50, 2, 0, '.f.', 'CERVEZAS Y TRAGOS', 'Licores', 1, '', 0, 1, 'Barra'),
  ('CER04', 'Tobo de 10 cervezas', 'Diez tercios bien fríos en hielo.', 1400.00, 14.00, 2, 0, '.f.', 'CERVEZAS Y TRAGOS', 'Licores', 1, '', 0, 1, 'Barra'),
  ('CER05', 'Cerveza importada', 'Botella de 330 ml.', 350.00, 3.50, 2, 0, '.t.', 'CERVEZAS Y TRAGOS', 'Licores', 1, '', 0, 1, 'Barra'),
  ('TRA01', 'Ron añejo (trago)', 'Ron venezolano añejo, 1,5 oz.', 600.00, 6.00, 4, 0, '.f.', 'CERVEZAS Y TRAGOS', 'Licores', 1, '', 0, 1, 'Barra'),
  ('TRA02', 'Whisky 12 años (trago)', 'Escocés importado, 1,5 oz.', 800.00, 8.00, 4, 10, '.t.', 'CERVEZAS Y TRAGOS', 'Licores', 1, '', 0, 1, 'Barra'),
  ('TRA03', 'Tinto de verano', 'Vino tinto con refresco de limón.', 400.00, 4.00, 2, 0, '.f.', 'CERVEZAS Y TRAGOS', 'Licores', 1, '', 0, 1, 'Barra'),
  -- Postres y helados
  ('POS01', 'Quesillo', 'Flan venezolano de la casa.', 300.00, 3.00, 2, 0, '.f.', 'POSTRES Y HELADOS', 'Dulces', 1, '', 0, 1, 'Cocina'),
  ('POS02', 'Torta tres leches', 'Porción.', 350.00, 3.50, 2, 0, '.f.', 'POSTRES Y HELADOS', 'Dulces', 1, '', 0, 1, 'Cocina'),
  ('POS03', 'Marquesa de chocolate', 'Galletas y crema de chocolate.', 350.00, 3.50, 2, 0, '.f.', 'POSTRES Y HELADOS', 'Dulces', 1, '', 0, 1, 'Cocina'),
  ('POS04', 'Torta de chocolate', 'Porción con fudge.', 380.00, 3.80, 2, 0, '.f.', 'POSTRES Y HELADOS', 'Dulces', 1, '', 0, 1, 'Cocina'),
  ('POS05', 'Golfeados con queso', 'Dos golfeados con queso de mano.', 300.00, 3.00, 2, 0, '.f.', 'POSTRES Y HELADOS', 'Dulces', 3, '', 0, 1, 'Cocina'),
  ('POS06', 'Bienmesabe', 'Crema de coco sobre bizcocho.', 320.00, 3.20, 2, 0, '.f.', 'POSTRES Y HELADOS', 'Dulces', 1, '', 0, 1, 'Cocina'),
  ('POS07', 'Copa de helado (3 bolas)', 'Con sirope y galleta.', 450.00, 4.50, 2, 0, '.f.', 'POSTRES Y HELADOS', 'Dulces', 1, 'HELADOS', 3, 1, 'Barra'),
  ('POS08', 'Barquilla doble', 'Dos bolas en barquilla.', 280.00, 2.80, 2, 0, '.f.', 'POSTRES Y HELADOS', 'Dulces', 1, 'HELADOS', 2, 1, 'Barra'),
  ('POS09', 'Malteada', 'Helado batido con leche y malta.', 400.00, 4.00, 2, 0, '.f.', 'POSTRES Y HELADOS', 'Dulces', 1, 'HELADOS', 1, 1, 'Barra'),
  -- Extras
  ('EXT01', 'Queso extra', 'Porción de queso amarillo.', 150.00, 1.50, 2, 0, '.f.', 'EXTRAS', 'Adicionales', 1, '', 0, 1, 'Cocina'),
  ('EXT02', 'Tocineta', 'Dos lonjas de tocineta.', 200.00, 2.00, 2, 0, '.f.', 'EXTRAS', 'Adicionales', 1, '', 0, 1, 'Parrilla'),
  ('EXT03', 'Huevo frito', 'Un huevo.', 100.00, 1.00, 2, 0, '.f.', 'EXTRAS', 'Adicionales', 1, '', 0, 1, 'Cocina'),
  ('EXT04', 'Aguacate', 'Porción de aguacate.', 150.00, 1.50, 2, 0, '.f.', 'EXTRAS', 'Adicionales', 1, '', 0, 1, 'Cocina'),
  ('EXT05', 'Tajadas', 'Plátano maduro frito.', 120.00, 0.00, 2, 0, '.f.', 'EXTRAS', 'Adicionales', 1, '', 0, 1, 'Cocina'),
  ('EXT06', 'Queso de mano extra', 'Porción de queso de mano.', 200.00, 2.00, 2, 0, '.f.', 'EXTRAS', 'Adicionales', 1, '', 0, 1, 'Cocina'),
  ('EXT07', 'Papitas', 'Papitas ralladas.', 100.00, 1.00, 2, 0, '.f.', 'EXTRAS', 'Adicionales', 1, '', 0, 1, 'Cocina'),
  ('EXT08', 'Salsa extra', 'Una salsa adicional.', 50.00, 0.00, 2, 0, '.f.', 'EXTRAS', 'Adicionales', 1, '', 0, 1, 'Cocina');

-- Sabores (tippro 2): se eligen al pedir un artículo de su familia (codmar) y
-- se muestran agrupados por línea; los que no tienen línea salen en "Otros".
-- Su grupo SABORES no está en grupos, así que no aparecen como productos.
INSERT INTO articulos (codart, desart, obsart, preart1, preartd1, iva, isc, icuiv, codgru, codlin, proad, codmar, mesgtia, tippro, ubicacion) VALUES
  -- Frutas para jugos, batidos y merengadas
  ('SJ01', 'Mango',      '', 0, 0, 0, 0, '.f.', 'SABORES', 'Tropicales',   1, 'JUGOS', 0, 2, ''),
  ('SJ02', 'Parchita',   '', 0, 0, 0, 0, '.f.', 'SABORES', 'Tropicales',   1, 'JUGOS', 0, 2, ''),
  ('SJ03', 'Guanábana',  '', 0, 0, 0, 0, '.f.', 'SABORES', 'Tropicales',   3, 'JUGOS', 0, 2, ''),  -- agotada: no se ofrece
  ('SJ04', 'Piña',       '', 0, 0, 0, 0, '.f.', 'SABORES', 'Tropicales',   1, 'JUGOS', 0, 2, ''),
  ('SJ05', 'Lechosa',    '', 0, 0, 0, 0, '.f.', 'SABORES', 'Tropicales',   1, 'JUGOS', 0, 2, ''),
  ('SJ06', 'Melón',      '', 0, 0, 0, 0, '.f.', 'SABORES', 'Tropicales',   1, 'JUGOS', 0, 2, ''),
  ('SJ07', 'Naranja',    '', 0, 0, 0, 0, '.f.', 'SABORES', 'Cítricos',     1, 'JUGOS', 0, 2, ''),
  ('SJ08', 'Limón',      '', 0, 0, 0, 0, '.f.', 'SABORES', 'Cítricos',     1, 'JUGOS', 0, 2, ''),
  ('SJ09', 'Mandarina',  '', 0, 0, 0, 0, '.f.', 'SABORES', 'Cítricos',     1, 'JUGOS', 0, 2, ''),
  ('SJ10', 'Fresa',      '', 0, 0, 0, 0, '.f.', 'SABORES', 'Frutos rojos', 1, 'JUGOS', 0, 2, ''),
  ('SJ11', 'Mora',       '', 0, 0, 0, 0, '.f.', 'SABORES', 'Frutos rojos', 1, 'JUGOS', 0, 2, ''),
  ('SJ12', 'Tamarindo',  '', 0, 0, 0, 0, '.f.', 'SABORES', '',             1, 'JUGOS', 0, 2, ''),
  ('SJ13', 'Guayaba',    '', 0, 0, 0, 0, '.f.', 'SABORES', '',             1, 'JUGOS', 0, 2, ''),
  -- Helados
  ('SH01', 'Chocolate',        '', 0, 0, 0, 0, '.f.', 'SABORES', 'Clásicos',   1, 'HELADOS', 0, 2, ''),
  ('SH02', 'Vainilla',         '', 0, 0, 0, 0, '.f.', 'SABORES', 'Clásicos',   1, 'HELADOS', 0, 2, ''),
  ('SH03', 'Fresa',            '', 0, 0, 0, 0, '.f.', 'SABORES', 'Clásicos',   1, 'HELADOS', 0, 2, ''),
  ('SH04', 'Mantecado',        '', 0, 0, 0, 0, '.f.', 'SABORES', 'Clásicos',   1, 'HELADOS', 0, 2, ''),
  ('SH05', 'Ron con pasas',    '', 0, 0, 0, 0, '.f.', 'SABORES', 'Especiales', 1, 'HELADOS', 0, 2, ''),
  ('SH06', 'Coco',             '', 0, 0, 0, 0, '.f.', 'SABORES', 'Especiales', 1, 'HELADOS', 0, 2, ''),
  ('SH07', 'Pistacho',         '', 0, 0, 0, 0, '.f.', 'SABORES', 'Especiales', 1, 'HELADOS', 0, 2, ''),
  ('SH08', 'Galleta con crema', '', 0, 0, 0, 0, '.f.', 'SABORES', 'Especiales', 1, 'HELADOS', 0, 2, ''),
  -- Salsas para tequeños
  ('SS01', 'Guasacaca',      '', 0, 0, 0, 0, '.f.', 'SABORES', 'Salsas de la casa', 1, 'SALSAS', 0, 2, ''),
  ('SS02', 'Salsa de ajo',   '', 0, 0, 0, 0, '.f.', 'SABORES', 'Salsas de la casa', 1, 'SALSAS', 0, 2, ''),
  ('SS03', 'Salsa tártara',  '', 0, 0, 0, 0, '.f.', 'SABORES', 'Salsas de la casa', 1, 'SALSAS', 0, 2, ''),
  ('SS04', 'Salsa rosada',   '', 0, 0, 0, 0, '.f.', 'SABORES', 'Salsas de la casa', 1, 'SALSAS', 0, 2, ''),
  ('SS05', 'Salsa picante',  '', 0, 0, 0, 0, '.f.', 'SABORES', '',                  1, 'SALSAS', 0, 2, '');

-- Banderas que el ERP deriva de los impuestos, y el precio con impuestos
-- guardado (el selector de sabores lee esta columna).
UPDATE articulos a
  CROSS JOIN (SELECT ivag, ivar, ivaa FROM iva ORDER BY FecIva DESC LIMIT 1) i
   SET a.ivac = IF(a.iva IN (2, 3, 4), 1, 0),
       a.iscc = IF(a.isc > 0, 1, 0),
       a.icuic = IF(a.icuiv = '.t.', 1, 0),
       a.preciop = ROUND(a.preart1 * (1 + (a.isc
                     + CASE a.iva WHEN 2 THEN i.ivag WHEN 3 THEN i.ivar WHEN 4 THEN i.ivaa ELSE 0 END
                     + IF(a.icuiv = '.t.', 20, 0)) / 100), 2);

-- ---------------------------------------------------------------------------
-- Reservas y lista de espera
-- ---------------------------------------------------------------------------

INSERT INTO reserva (mesapvn_fk, nombre_cliente, telefono_cliente, cantidad_personas, fecha_reserva, hora_reserva, estado) VALUES
  ('S10', 'Familia Rodríguez',      '584121112233', 6,  CURDATE(),                               '20:00:00', 'activa'),
  ('T05', 'Andrés Castillo',        '584161234000', 2,  CURDATE() + INTERVAL 1 DAY,              '13:30:00', 'activa'),
  ('T08', 'Almuerzo de la oficina', NULL,           10, CURDATE() + INTERVAL 3 DAY,              '12:30:00', 'activa'),
  ('S12', 'Valentina Suárez',       '584247654321', 4,  LAST_DAY(CURDATE()) + INTERVAL 7 DAY,    '21:00:00', 'activa'),
  ('S01', 'Luis Fernández',         '584140001122', 3,  CURDATE(),                               '12:30:00', 'completada'),
  ('T03', 'Cumpleaños de Daniela',  '584265550011', 8,  CURDATE() - INTERVAL 2 DAY,              '19:30:00', 'completada');

INSERT INTO lista_espera (nombre_cliente, cantidad_personas, telefono_cliente, hora_llegada, estado) VALUES
  ('Mariana Blanco',   2, '584168887766', NOW() - INTERVAL 55 MINUTE, 'cancelado'),
  ('José Luis Ortega', 2, '584143332211', NOW() - INTERVAL 48 MINUTE, 'sentado'),
  ('Familia Pérez',    4, '584141110000', NOW() - INTERVAL 26 MINUTE, 'en_espera'),
  ('Carolina Díaz',    2, '584241230987', NOW() - INTERVAL 17 MINUTE, 'en_espera'),
  ('Roberto Sánchez',  5, NULL,           NOW() - INTERVAL 9 MINUTE,  'en_espera'),
  ('Gabriela Mora',    3, '584121239876', NOW() - INTERVAL 3 MINUTE,  'en_espera');

-- ---------------------------------------------------------------------------
-- Pedidos y comandas
-- ---------------------------------------------------------------------------
-- Cada comanda (TIPFAVE 17, NROFAVE = número de seguimiento) lleva copia de
-- sus líneas. Las mesas que siguen ocupadas tienen además su cuenta abierta
-- (NROFAVE 'FACTESPERA', TIPFAVE 99) con las líneas de todas sus comandas.
-- Como al enviar desde la aplicación: en el primer envío de una mesa las
-- líneas de la cuenta llevan el número de la comanda (NROCOMR) y las de la
-- comanda no; en los envíos siguientes es al revés, y las líneas de la cuenta
-- no llevan prioridad. Precios, impuestos y totales salen del catálogo.
-- Las comandas de ayer son de cuentas ya cobradas (cuentan en "lo más vendido").

CREATE TEMPORARY TABLE demo_comandas (
  nrofave  VARCHAR(30) NOT NULL PRIMARY KEY,
  mesa     VARCHAR(30) NOT NULL,
  codper   VARCHAR(30) NOT NULL,
  momento  DATETIME    NOT NULL,
  statuswd INT         NOT NULL,  -- 1 nueva, 2 en preparación, 3 lista
  obsven   TEXT        NOT NULL,
  primera  TINYINT     NOT NULL,  -- primer envío de la cuenta
  abierta  TINYINT     NOT NULL   -- la mesa sigue con su cuenta abierta
);

CREATE TEMPORARY TABLE demo_lineas (
  id       INT         NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nrofave  VARCHAR(30) NOT NULL,
  codart   VARCHAR(30) NOT NULL,
  canven   INT         NOT NULL,
  desser   TEXT        NOT NULL,
  tipvend  INT         NOT NULL,  -- 2 prioridad
  statuswd INT         NOT NULL
);

SET @ahora = NOW();
SET @ayer = CURDATE() - INTERVAL 1 DAY;

INSERT INTO demo_comandas VALUES
  ('CMCM30', 'S01', '002', TIMESTAMP(@ayer, '12:40:00'), 3, '', 1, 0),
  ('CMCM31', 'T03', '003', TIMESTAMP(@ayer, '13:15:00'), 3, '', 1, 0),
  ('CMCM32', 'B01', '001', TIMESTAMP(@ayer, '19:20:00'), 3, '', 1, 0),
  ('CMCM33', 'S09', '002', TIMESTAMP(@ayer, '20:05:00'), 3, 'Sin picante', 1, 0),
  ('CMCM34', 'F01', '005', TIMESTAMP(@ayer, '20:30:00'), 3, 'Mesa Feria', 1, 0),
  ('CMCM35', 'S03', '002', @ahora - INTERVAL 52 MINUTE,  3, 'Cliente frecuente', 1, 1),
  ('CMCM36', 'F04', '005', @ahora - INTERVAL 35 MINUTE,  3, 'Mesa Feria', 1, 1),
  ('CMCM37', 'T02', '003', @ahora - INTERVAL 24 MINUTE,  2, '', 1, 1),
  ('CMCM38', 'S06', '002', @ahora - INTERVAL 14 MINUTE,  2, 'Cumpleaños: sacar la torta al final', 1, 1),
  ('CMCM39', 'F02', '005', @ahora - INTERVAL 6 MINUTE,   1, 'Mesa Feria. Para llevar', 1, 1),
  ('CMCM40', 'S03', '002', @ahora - INTERVAL 3 MINUTE,   1, 'Cliente frecuente', 0, 1);

-- Notas: sabores separados por ", " y luego ". " y la nota libre; un extra
-- lleva "Extra para: " + el plato y el plato "Extra: " + el extra.
INSERT INTO demo_lineas (nrofave, codart, canven, desser, tipvend, statuswd) VALUES
  ('CMCM30', 'ARE01', 2, '', 1, 3),
  ('CMCM30', 'ARE02', 1, '', 1, 3),
  ('CMCM30', 'JUG01', 2, 'Mango, Parchita', 1, 3),
  ('CMCM30', 'CER01', 3, '', 1, 3),
  ('CMCM31', 'HAM01', 2, '', 1, 3),
  ('CMCM31', 'ENT08', 2, '', 1, 3),
  ('CMCM31', 'BEB01', 2, '', 1, 3),
  ('CMCM31', 'ENT02', 1, 'Guasacaca, Salsa de ajo, Salsa rosada', 1, 3),
  ('CMCM32', 'CER01', 6, '', 1, 3),
  ('CMCM32', 'ENT01', 1, 'Guasacaca, Salsa tártara', 1, 3),
  ('CMCM32', 'PAR04', 1, '', 1, 3),
  ('CMCM33', 'ARE01', 3, '', 1, 3),
  ('CMCM33', 'CAC01', 1, '', 1, 3),
  ('CMCM33', 'JUG01', 2, 'Naranja', 1, 3),
  ('CMCM33', 'HAM01', 1, 'Sin cebolla', 1, 3),
  ('CMCM33', 'POS01', 2, '', 1, 3),
  ('CMCM34', 'HAM01', 1, '', 1, 3),
  ('CMCM34', 'ENT01', 1, 'Guasacaca, Salsa de ajo', 1, 3),
  ('CMCM34', 'BEB01', 1, '', 1, 3),
  ('CMCM35', 'ARE01', 2, '', 1, 3),
  ('CMCM35', 'ARE02', 1, 'Bien tostada', 1, 3),
  ('CMCM35', 'ENT02', 1, 'Guasacaca, Salsa de ajo', 1, 3),
  ('CMCM35', 'JUG01', 2, 'Parchita, Mango. Poco hielo', 1, 3),
  ('CMCM35', 'JUG05', 1, '', 1, 3),
  ('CMCM36', 'HAM01', 1, '', 1, 3),
  ('CMCM36', 'ENT08', 1, '', 1, 3),
  ('CMCM36', 'BEB01', 1, '', 1, 3),
  ('CMCM37', 'PAR01', 1, 'Carne término medio', 2, 2),
  ('CMCM37', 'ENT07', 1, '', 1, 2),
  ('CMCM37', 'ENT06', 1, '', 1, 1),
  ('CMCM37', 'CER04', 1, '', 1, 3),
  ('CMCM37', 'JUG03', 1, 'Lechosa', 1, 3),
  ('CMCM38', 'HAM05', 2, 'Extra: Tocineta', 1, 2),
  ('CMCM38', 'EXT02', 1, 'Extra para: Hamburguesa de la casa', 1, 2),
  ('CMCM38', 'HAM05', 1, 'Sin cebolla', 1, 2),
  ('CMCM38', 'PEP03', 2, '', 1, 2),
  ('CMCM38', 'CAC01', 1, 'Para la niña, sin mantequilla', 2, 2),
  ('CMCM38', 'CER04', 1, '', 1, 3),
  ('CMCM38', 'JUG02', 1, 'Fresa, Mora, Naranja', 1, 3),
  ('CMCM38', 'BEB01', 2, '', 1, 3),
  ('CMCM38', 'BEB04', 2, 'Sin gas', 1, 3),
  ('CMCM39', 'ENT01', 2, 'Salsa rosada, Guasacaca', 1, 1),
  ('CMCM39', 'PEP02', 1, 'Sin salsas', 1, 1),
  ('CMCM39', 'POS09', 2, 'Chocolate', 1, 1),
  ('CMCM40', 'POS01', 2, '', 1, 1),
  ('CMCM40', 'POS07', 1, 'Chocolate, Vainilla, Coco', 2, 1),
  ('CMCM40', 'BEB06', 2, '', 1, 1);

-- Líneas de las comandas. Precio unitario (PREVEN) = precio base; PREVENR =
-- precio con impuestos que vio el mesero, o el precio base en $ en la feria.
INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN, PREVEN, PREVENR, TIVAV, IVAVEN, ISCVEN, ICUI,
                       DESSER, FECFACHAB, HORFACHAB, NROCOMR, TIPVEND, STATUSWD)
SELECT c.mesa, c.nrofave, a.codart, l.canven, a.preart1,
       IF(m.tipomesa = 8, a.preartd1, a.preciop),
       IF(a.iva BETWEEN 0 AND 6, a.iva, 0),
       CASE a.iva WHEN 2 THEN i.ivag WHEN 3 THEN i.ivar WHEN 4 THEN i.ivaa ELSE 0 END,
       IF(m.tipomesa = 8, 0, a.isc), 0,
       l.desser, DATE(c.momento), TIME(c.momento),
       IF(c.primera = 1, '', c.nrofave), l.tipvend, l.statuswd
  FROM demo_lineas l
  JOIN demo_comandas c ON c.nrofave = l.nrofave
  JOIN articulos a ON a.codart = l.codart
  JOIN mesaspv m ON m.mesapvn = c.mesa
  CROSS JOIN (SELECT ivag, ivar, ivaa FROM iva ORDER BY FecIva DESC LIMIT 1) i
 ORDER BY l.id;

-- Las mismas líneas en la cuenta abierta de las mesas ocupadas.
INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN, PREVEN, PREVENR, TIVAV, IVAVEN, ISCVEN, ICUI,
                       DESSER, FECFACHAB, HORFACHAB, NROCOMR, TIPVEND)
SELECT d.CODCLI, 'FACTESPERA', d.CODART, d.CANVEN, d.PREVEN, d.PREVENR, d.TIVAV, d.IVAVEN, d.ISCVEN, d.ICUI,
       d.DESSER, d.FECFACHAB, d.HORFACHAB,
       IF(c.primera = 1, c.nrofave, ''), IF(c.primera = 1, d.TIPVEND, 1)
  FROM detafavea d
  JOIN demo_comandas c ON c.nrofave = d.NROFAVE AND c.mesa = d.CODCLI
 WHERE c.abierta = 1
 ORDER BY d.IDFAVE;

-- Cabeceras de las comandas (pre-cuenta 0, como las escribe la aplicación).
INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE, OBSVEN, FECFAVE, FECFAVT, FECHA, HORA, CODPER, STATUSIC, STATUSU, STATUSWD)
SELECT mesa, nrofave, 17, obsven, DATE(momento), DATE(momento), DATE(momento), TIME(momento), codper, 0, 2, statuswd
  FROM demo_comandas
 ORDER BY momento;

-- Cuentas abiertas: abiertas con el primer envío, actualizadas con el último.
INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE, OBSVEN, FECFAVE, FECFAVT, FECHA, HORA, CODPER, STATUSIC, STATUSU)
SELECT p.mesa, 'FACTESPERA', 99, p.obsven, DATE(p.momento), DATE(p.momento), DATE(u.momento), TIME(u.momento),
       p.codper, 1, 2
  FROM demo_comandas p
  JOIN (SELECT mesa, MAX(momento) AS momento FROM demo_comandas WHERE abierta = 1 GROUP BY mesa) u
    ON u.mesa = p.mesa
 WHERE p.abierta = 1 AND p.primera = 1;

-- Totales de cada cabecera a partir de sus líneas: base por tipo de impuesto,
-- impuesto por tasa y total = base + impuestos.
UPDATE maesfavea m
  JOIN (SELECT CODCLI, NROFAVE,
               SUM(CANVEN) AS cantidad,
               SUM(PREVEN * CANVEN) AS base,
               SUM(IF(TIVAV = 1, PREVEN * CANVEN, 0)) AS exento,
               SUM(IF(TIVAV = 5, PREVEN * CANVEN, 0)) AS exonerado,
               SUM(IF(TIVAV IN (1, 5, 6), PREVEN * CANVEN, 0)) AS sin_iva,
               SUM(IF(TIVAV = 2, PREVEN * CANVEN, 0)) AS base_g,
               SUM(IF(TIVAV = 3, PREVEN * CANVEN, 0)) AS base_r,
               SUM(IF(TIVAV = 4, PREVEN * CANVEN, 0)) AS base_a,
               ROUND(SUM(IF(TIVAV = 2, PREVEN * CANVEN * IVAVEN / 100, 0)), 2) AS iva_g,
               ROUND(SUM(IF(TIVAV = 3, PREVEN * CANVEN * IVAVEN / 100, 0)), 2) AS iva_r,
               ROUND(SUM(IF(TIVAV = 4, PREVEN * CANVEN * IVAVEN / 100, 0)), 2) AS iva_a
          FROM detafavea
         GROUP BY CODCLI, NROFAVE) t
    ON t.CODCLI = m.CODCLI AND t.NROFAVE = m.NROFAVE
   SET m.TOTCANV = t.cantidad,
       m.SUBTOTV = t.base,
       m.TOTEXEV = t.exento,
       m.TOTEXCV = t.exonerado,
       m.SUBTOTIV = t.sin_iva,
       m.SUBTOTVG = t.base_g,
       m.SUBTOTVR = t.base_r,
       m.SUBTOTVA = t.base_a,
       m.IVATOTVG = t.iva_g,
       m.IVATOTVR = t.iva_r,
       m.IVATOTVA = t.iva_a,
       m.TOTIVAV = t.iva_g + t.iva_r + t.iva_a,
       m.MTOEFE = t.base + t.iva_g + t.iva_r + t.iva_a;

DROP TEMPORARY TABLE demo_lineas;
DROP TEMPORARY TABLE demo_comandas;

-- ---------------------------------------------------------------------------
-- Fotos de productos
-- ---------------------------------------------------------------------------
-- La base de fotos es compartida y sobrevive a la recarga de esta base:
-- se reemplazan las fotos de esta empresa (codemp = nombre de la base).

DELETE FROM zolmarf.fotos WHERE codemp = DATABASE();

INSERT INTO zolmarf.fotos (codemp, codfot, fotob) VALUES
  (DATABASE(), 'TAARE01', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C84944415478DAEDDAC10D83301044D169365D51529A4817DCC82DCA0563039167275FDA02FEBB20E15D6DEBABF408000000007666793E3E5303F05DDC1E2F407FF72F249A957E174373D3AF3364527FDA2093F4D30CB9D58F1A64583F6490677DBFE10F00B3EA3B0D72AEEF3144031CEA0F0DB9009FFAB6018027C0ADBE610000004091FA3D030000F703F80A0100501FC0FF0080EB005E250C00BCCC1900CA3FEEB21FF000945F31252CF912D6AC098BEE90538384638F90739B9083A79C9333AE16010000303E6F0B6521D4183F3FE40000000049454E44AE426082'),
  (DATABASE(), 'TAARE02', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C84944415478DAEDDAC10D83301044D16928CD50615A4B17DCC82DCA0563039167275FDA02FEBB20E15D6DEBABF4080000000076E6B93C3E5303F05DDC1E2F407FF72F249A957E174373D3AF3364527FDA2093F4D30CB9D58F1A64583F6490677DBFE10F00B3EA3B0D72AEEF3144031CEA0F0DB9009FFAB6018027C0ADBE610000004091FA3D030000F703F80A0100501FC0FF0080EB005E250C00BCCC1900CA3FEEB21FF000945F31252CF912D6AC098BEE90538384638F90739B9083A79C9333AE16010000303E6F078CAC0AC39A80310000000049454E44AE426082'),
  (DATABASE(), 'TAARE03', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C94944415478DAEDDAB10D83401044D1E9C5015DB8FF36DC0519CE2C271C778075B3E32F6D01FF2548DCAEB6F5557A04000000003BF35C1E9FA901F82E6E8F17A0BFFB1712CD4ABF8BA1B9E9D71932A93F6D9049FA6986DCEA470D32AC1F32C8B3BEDFF0078059F59D0639D7F718A2010EF587865C804F7DDB00C013E056DF30000000A048FD9E010080FB017C850000A80FE07F00C07500AF1206005EE60C00E51F77D90F7800CAAF9812967C096BD6844577C8A941C2B147C8B94DC8C153CEC919578B000000189F37BAEFEF074CBE868E0000000049454E44AE426082'),
  (DATABASE(), 'TAARE05', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C94944415478DAEDDA310E83301044D13952EE5F7391DC21051DE9A234181B883C3BF9D21EE0BF0609EF6A5B9FA54700000000B033AFE5F1991A80EFE2F67801FABB7F21D1ACF4BB189A9B7E9D2193FAD30699A49F66C8AD7ED420C3FA21833CEBFB0D7F009855DF6990737D8F211AE0507F68C805F8D4B70D003C016EF50D030000008AD4EF190000B81FC057080080FA00FE07005C07F02A6100E065CE0050FE7197FD8007A0FC8A2961C997B0664D5874879C1A241C7B849CDB841C3CE59C9C71B508000080F1790305A8FAACE0DD13B50000000049454E44AE426082'),
  (DATABASE(), 'TACAC01', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C74944415478DAEDDAC10D83301044D1A9303DD3496A0805905B940BC60622CF4EBEB405FC7741C2BBDAD667E91100000000ECCC6B797CA606E0BBB83D5E80FEEE5F48342BFD2E86E6A65F67C8A4FEB44126E9A71972AB1F35C8B07EC820CFFA7EC31F0066D5771AE45CDF63880638D41F1A72013EF56D03004F805B7DC30000008022F57B060000EE07F0150200A03E80FF0100D701BC4A180078993300947FDC653FE00128BF624A58F225AC591316DD21A70609C71E21E73621074F3927675C2D020000607CDE43D693B3DD841FF80000000049454E44AE426082'),
  (DATABASE(), 'TACAC02', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C94944415478DAEDDAC10D83301044D1E9225D5356EA480F14406E512E181B883C3BF9D216F0DF0509EF6A5B5FA54700000000B033CFE5F1991A80EFE2F67801FABB7F21D1ACF4BB189A9B7E9D2193FAD30699A49F66C8AD7ED420C3FA21833CEBFB0D7F009855DF6990737D8F211AE0507F68C805F8D4B70D003C016EF50D030000008AD4EF190000B81FC057080080FA00FE07005C07F02A6100E065CE0050FE7197FD8007A0FC8A2961C997B0664D5874879C1A241C7B849CDB841C3CE59C9C71B508000080F17903DEDCDEB855B311F00000000049454E44AE426082'),
  (DATABASE(), 'TAHAM01', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C94944415478DAEDDAC10D83301044D129262D5156EA8CA8814B6E512E181B883C3BF9D216F0DF0509EF6A5B5FA54700000000B033CFE5F1991A80EFE2F67801FABB7F21D1ACF4BB189A9B7E9D2193FAD30699A49F66C8AD7ED420C3FA21833CEBFB0D7F009855DF6990737D8F211AE0507F68C805F8D4B70D003C016EF50D030000008AD4EF190000B81FC057080080FA00FE07005C07F02A6100E065CE0050FE7197FD8007A0FC8A2961C997B0664D5874879C1A241C7B849CDB841C3CE59C9C71B508000080F17903AD1E7B9B56540EED0000000049454E44AE426082'),
  (DATABASE(), 'TAHAM05', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C84944415478DAEDDA310E83301044D1B95A7AAE9273479C81265D940663039167275FDA03FCD720E15D6DEBABF4080000000076E6B93C3E5303F05DDC1E2F407FF72F249A957E174373D3AF3364527FDA2093F4D30CB9D58F1A64583F6490677DBFE10F00B3EA3B0D72AEEF3144031CEA0F0DB9009FFAB6018027C0ADBE610000004091FA3D030000F703F80A0100501FC0FF0080EB005E250C00BCCC1900CA3FEEB21FF000945F31252CF912D6AC098BEE90538384638F90739B9083A79C9333AE16010000303E6F2EDD1B3B93534D940000000049454E44AE426082'),
  (DATABASE(), 'TAPEP01', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C94944415478DAEDDAC10D83301044D1A92B55515ABA8AA8814B6E512E181B883C3BF9D216F0DF0509EF6A5B5FA54700000000B033CFE5F1991A80EFE2F67801FABB7F21D1ACF4BB189A9B7E9D2193FAD30699A49F66C8AD7ED420C3FA21833CEBFB0D7F009855DF6990737D8F211AE0507F68C805F8D4B70D003C016EF50D030000008AD4EF190000B81FC057080080FA00FE07005C07F02A6100E065CE0050FE7197FD8007A0FC8A2961C997B0664D5874879C1A241C7B849CDB841C3CE59C9C71B508000080F17903236E1E68BD9514C50000000049454E44AE426082'),
  (DATABASE(), 'TAPAR01', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C74944415478DAEDDACB0DC3300C04D1ED2C85A5E22007B7909BE18B65C91F68B9198005CCBB18B0482DDF4FE91100000000ECCCFBA5756A00B6C5EDF102F4773F21D1ACF4BB189A9B7E9D2193FAD30699A49F66C8AD7ED420C3FA21833CEBFB0D7F009855DF6990737D8F211AE0507F68C805F8D4B70D003C016EF50D030000008AD4EF190000B81FC057080080FA00FE07005C07F02A6100E065CE0050FE7197FD8007A0FC8A2961C997B0664D5874879C1A241C7B849CDB841C3CE59C9C71B508000080F1F901D0F9D94E9BB6ED8C0000000049454E44AE426082'),
  (DATABASE(), 'TAENT01', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C94944415478DAEDDAC10D83301044D1E9BF90F44405B9A503446E512E181B883C3BF9D216F0DF0509EF6A5B9FA54700000000B033AFE5F1991A80EFE2F67801FABB7F21D1ACF4BB189A9B7E9D2193FAD30699A49F66C8AD7ED420C3FA21833CEBFB0D7F009855DF6990737D8F211AE0507F68C805F8D4B70D003C016EF50D030000008AD4EF190000B81FC057080080FA00FE07005C07F02A6100E065CE0050FE7197FD8007A0FC8A2961C997B0664D5874879C1A241C7B849CDB841C3CE59C9C71B508000080F179034DEA7EC73E8C1D890000000049454E44AE426082'),
  (DATABASE(), 'TAENT03', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C74944415478DAEDDAC10D83301044D1E934F551564EA902915B940BC60622CF4EBEB405FC7741C2BBDAD657E91100000000ECCC73797CA606E0BBB83D5E80FEEE5F48342BFD2E86E6A65F67C8A4FEB44126E9A71972AB1F35C8B07EC820CFFA7EC31F0066D5771AE45CDF63880638D41F1A72013EF56D03004F805B7DC30000008022F57B060000EE07F0150200A03E80FF0100D701BC4A180078993300947FDC653FE00128BF624A58F225AC591316DD21A70609C71E21E73621074F3927675C2D020000607CDEC0E65A6BA3DC366F0000000049454E44AE426082'),
  (DATABASE(), 'TAENT08', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C54944415478DAEDDAC10DC2301044D1E990EA5303552072848B831D27F2ECF0A52DE0BF4BA47857EFD7B3F408000000005AB33D3E5303F05D7C3C5E80FEEE1B245A967E11438BD3A71972A93F6B904BFA5986ECEA070D72AC1F31C8B4BEDBF00F8055F57D0659D77718B2010EF5BF0CC1009FFA43030053805B7DDB000000802AF50D0300003700F80A0100501FC0FF00807900AF1206005EE60C00E51F77D90F7800CAAF9812967C096BD6844577C8A941C2B147C8B94DC8C153CEC919578B000000189E1D7F0C2C598A5FAA060000000049454E44AE426082'),
  (DATABASE(), 'TAJUG01', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C74944415478DAEDDACB0DC3300C04D1EDBF82F4970E720F9C9BE18B65C91F68B9198005CCBB18B048BD3FDFD22300000000D899E5A5756A00B6C5EDF102F4773F21D1ACF4BB189A9B7E9D2193FAD30699A49F66C8AD7ED420C3FA21833CEBFB0D7F009855DF6990737D8F211AE0507F68C805F8D4B70D003C016EF50D030000008AD4EF190000B81FC057080080FA00FE07005C07F02A6100E065CE0050FE7197FD8007A0FC8A2961C997B0664D5874879C1A241C7B849CDB841C3CE59C9C71B508000080F1F901BAD44036E13E1A3E0000000049454E44AE426082'),
  (DATABASE(), 'TAJUG03', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C94944415478DAEDDA310E83301044D1B97F93B370A6DC20A2454A17A5C1D840E4D9C997F600FF35487857CFD7567A04000000003BB33E96CFD4007C17B7C70BD0DFFD0B8966A5DFC5D0DCF4EB0C99D49F36C824FD34436EF5A30619D60F19E459DF6FF803C0ACFA4E839CEB7B0CD10087FA43432EC0A7BE6D00E00970AB6F1800000050A47ECF0000C0FD00BE420000D407F03F00E03A80570903002F730680F28FBBEC073C00E5574C094BBE84356BC2A23BE4D420E1D823E4DC26E4E029E7E48CAB450000008CCF1B286F2D6927A991830000000049454E44AE426082'),
  (DATABASE(), 'TABEB05', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C94944415478DAEDDA310E83301044D139512ACE91FBF7B9013D52BA280DC60622CF4EBEB407F8AF41C2BB7AAD5BE91100000000ECCC73797CA606E0BBB83D5E80FEEE5F48342BFD2E86E6A65F67C8A4FEB44126E9A71972AB1F35C8B07EC820CFFA7EC31F0066D5771AE45CDF63880638D41F1A72013EF56D03004F805B7DC30000008022F57B060000EE07F0150200A03E80FF0100D701BC4A180078993300947FDC653FE00128BF624A58F225AC591316DD21A70609C71E21E73621074F3927675C2D020000607CDE556200950CEE88380000000049454E44AE426082'),
  (DATABASE(), 'TACER01', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C94944415478DAEDDA310E83301044D1B950EEDF729CE4005434E9A234181B883C3BF9D21EE0BF0609EFEAB9BE4A8F000000006067B6E5F1991A80EFE2F67801FABB7F21D1ACF4BB189A9B7E9D2193FAD30699A49F66C8AD7ED420C3FA21833CEBFB0D7F009855DF6990737D8F211AE0507F68C805F8D4B70D003C016EF50D030000008AD4EF190000B81FC057080080FA00FE07005C07F02A6100E065CE0050FE7197FD8007A0FC8A2961C997B0664D5874879C1A241C7B849CDB841C3CE59C9C71B508000080F1790326166B3C0A48389C0000000049454E44AE426082'),
  (DATABASE(), 'TAPOS01', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C84944415478DAEDDA310E83301044D139584ECBD9A2541C81225D940663039167275FDA03FCD720E15D6DCFB5F4080000000076E6B53C3E5303F05DDC1E2F407FF72F249A957E174373D3AF3364527FDA2093F4D30CB9D58F1A64583F6490677DBFE10F00B3EA3B0D72AEEF3144031CEA0F0DB9009FFAB6018027C0ADBE610000004091FA3D030000F703F80A0100501FC0FF0080EB005E250C00BCCC1900CA3FEEB21FF000945F31252CF912D6AC098BEE90538384638F90739B9083A79C9333AE16010000303E6F8D2E79DD0147B3D40000000049454E44AE426082'),
  (DATABASE(), 'TAPOS03', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000C94944415478DAEDDA310E83301044D1B9555A2E92DBA7E40814E9A234181B883C3BF9D21EE0BF0609EF6A7BADA54700000000B033CFE5F1991A80EFE2F67801FABB7F21D1ACF4BB189A9B7E9D2193FAD30699A49F66C8AD7ED420C3FA21833CEBFB0D7F009855DF6990737D8F211AE0507F68C805F8D4B70D003C016EF50D030000008AD4EF190000B81FC057080080FA00FE07005C07F02A6100E065CE0050FE7197FD8007A0FC8A2961C997B0664D5874879C1A241C7B849CDB841C3CE59C9C71B508000080F17903D382F1E56C4130C40000000049454E44AE426082'),
  (DATABASE(), 'TAPOS07', x'89504E470D0A1A0A0000000D4948445200000040000000400802000000250BE689000000CA4944415478DAEDDAB10D83401044D1E9BF253741110E5D00018133CB09C71D60DDECF84B5BC07F0912B7ABEDF92A3D02000000809D591FCB676A00BE8BDBE305E8EFFE8544B3D2EF62686EFA75864CEA4F1B64927E9A21B7FA51830CEB870CF2ACEF37FC0160567DA741CEF53D86688043FDA12117E053DF3600F004B8D5370C0000002852BF670000E07E005F210000EA03F81F00701DC0AB84018097390340F9C75DF6031E80F22BA684255FC29A3561D11D726A9070EC11726E1372F0947372C6D522000000C6E70DF0BB782FD2EAF2A00000000049454E44AE426082');
