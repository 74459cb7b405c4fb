-- The field trial's restaurant. Loaded after sql/erp_schema.sql into a fresh database.
--
-- Staff (each device logs in with its rifper, stored as user_rif in its profile):
--   W1, W2, W3  waiters with the administrator's view (tipper 1): pre-bill and split
--   K1          kitchen (tipper 3): home is the floor, the kitchen display opens from its menu
--   Q1          fair kiosk (tipper 8): home is the kiosk
-- Tables: M01..M30 ordinary tables of the dining room, F01..F10 fair tables (tipomesa 8).
-- Articles: four groups ordered by waiters and the kiosk plus the extras, all available, no
-- flavours; iva 2 general, 3 reduced, 4 additional, 1 untaxed. The same codes are listed in
-- trial_catalogue.h for the devices.

SET NAMES utf8mb4;

INSERT INTO iva (ivag, ivar, ivaa, FecIva) VALUES (16.00, 8.00, 31.00, '2023-01-01');

UPDATE numeros SET nrofvcm = 0;

INSERT INTO personal (codper, nomper, rifper, tipper, dirper, telper) VALUES
  ('101', 'Mesero Uno',   'W1', '1', 'Salón', '04141000101'),
  ('102', 'Mesero Dos',   'W2', '1', 'Salón', '04141000102'),
  ('103', 'Mesero Tres',  'W3', '1', 'Salón', '04141000103'),
  ('201', 'Cocina Uno',   'K1', '3', 'Cocina', '04141000201'),
  ('301', 'Kiosko Uno',   'Q1', '8', 'Feria', '04141000301');

INSERT INTO mesaspv (mesapv, permesapv, mesapvn, filtrom, statusm, alerta, tipomesa, ubicamesa, RESERVA)
SELECT CONCAT('M', LPAD(seq, 2, '0')), '', CONCAT('M', LPAD(seq, 2, '0')), 1, 1, 1, 1, 'Salón', 1
  FROM seq_1_to_30;
INSERT INTO mesaspv (mesapv, permesapv, mesapvn, filtrom, statusm, alerta, tipomesa, ubicamesa, RESERVA)
SELECT CONCAT('F', LPAD(seq, 2, '0')), '', CONCAT('F', LPAD(seq, 2, '0')), 4, 1, 1, 8, 'Feria', 1
  FROM seq_1_to_10;

INSERT INTO grupos (codgru) VALUES ('ENTRADAS'), ('PLATOS'), ('BEBIDAS'), ('POSTRES'), ('EXTRAS');
INSERT INTO lineas (codlin) VALUES ('Carta');

INSERT INTO articulos (codart, desart, preart1, preartd1, iva, codgru, codlin, proad, codmar, mesgtia, tippro, ubicacion) VALUES
  ('ENT01', 'Tequeños', 500.00, 5.00, 2, 'ENTRADAS', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('ENT02', 'Empanada de carne', 200.00, 2.00, 3, 'ENTRADAS', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('ENT03', 'Empanada de queso', 180.00, 1.80, 3, 'ENTRADAS', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('ENT04', 'Tostones', 400.00, 4.00, 2, 'ENTRADAS', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('ENT05', 'Yuca frita', 350.00, 3.50, 2, 'ENTRADAS', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('ENT06', 'Papas fritas', 300.00, 3.00, 2, 'ENTRADAS', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('ENT07', 'Bollitos', 450.00, 4.50, 2, 'ENTRADAS', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('ENT08', 'Pastelitos', 250.00, 2.50, 1, 'ENTRADAS', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('PLA01', 'Arepa reina pepiada', 450.00, 4.50, 2, 'PLATOS', 'Carta', 1, '', 0, 1, 'Parrilla'),
  ('PLA02', 'Arepa pelúa', 500.00, 5.00, 2, 'PLATOS', 'Carta', 1, '', 0, 1, 'Parrilla'),
  ('PLA03', 'Cachapa con queso', 600.00, 6.00, 2, 'PLATOS', 'Carta', 1, '', 0, 1, 'Parrilla'),
  ('PLA04', 'Pabellón criollo', 900.00, 9.00, 2, 'PLATOS', 'Carta', 1, '', 0, 1, 'Parrilla'),
  ('PLA05', 'Hamburguesa clásica', 650.00, 6.50, 2, 'PLATOS', 'Carta', 1, '', 0, 1, 'Parrilla'),
  ('PLA06', 'Pepito de carne', 950.00, 9.50, 2, 'PLATOS', 'Carta', 1, '', 0, 1, 'Parrilla'),
  ('PLA07', 'Parrilla para dos', 2800.00, 28.00, 2, 'PLATOS', 'Carta', 1, '', 0, 1, 'Parrilla'),
  ('PLA08', 'Churrasco', 1400.00, 14.00, 2, 'PLATOS', 'Carta', 1, '', 0, 1, 'Parrilla'),
  ('PLA09', 'Pollo a la brasa', 900.00, 9.00, 2, 'PLATOS', 'Carta', 1, '', 0, 1, 'Parrilla'),
  ('PLA10', 'Asado negro', 1200.00, 12.00, 2, 'PLATOS', 'Carta', 1, '', 0, 1, 'Parrilla'),
  ('BEB01', 'Refresco', 150.00, 1.50, 2, 'BEBIDAS', 'Carta', 1, '', 0, 1, 'Barra'),
  ('BEB02', 'Malta', 150.00, 1.50, 2, 'BEBIDAS', 'Carta', 1, '', 0, 1, 'Barra'),
  ('BEB03', 'Agua mineral', 100.00, 1.00, 1, 'BEBIDAS', 'Carta', 1, '', 0, 1, 'Barra'),
  ('BEB04', 'Café negro', 120.00, 1.20, 3, 'BEBIDAS', 'Carta', 1, '', 0, 1, 'Barra'),
  ('BEB05', 'Papelón con limón', 200.00, 2.00, 3, 'BEBIDAS', 'Carta', 1, '', 0, 1, 'Barra'),
  ('BEB06', 'Jugo natural', 250.00, 2.50, 3, 'BEBIDAS', 'Carta', 1, '', 0, 1, 'Barra'),
  ('BEB07', 'Cerveza', 150.00, 1.50, 2, 'BEBIDAS', 'Carta', 1, '', 0, 1, 'Barra'),
  ('BEB08', 'Ron añejo', 600.00, 6.00, 4, 'BEBIDAS', 'Carta', 1, '', 0, 1, 'Barra'),
  ('BEB09', 'Té frío', 180.00, 1.80, 2, 'BEBIDAS', 'Carta', 1, '', 0, 1, 'Barra'),
  ('BEB10', 'Chicha', 300.00, 3.00, 3, 'BEBIDAS', 'Carta', 1, '', 0, 1, 'Barra'),
  ('POS01', 'Quesillo', 300.00, 3.00, 2, 'POSTRES', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('POS02', 'Torta tres leches', 350.00, 3.50, 2, 'POSTRES', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('POS03', 'Marquesa', 350.00, 3.50, 2, 'POSTRES', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('POS04', 'Bienmesabe', 320.00, 3.20, 2, 'POSTRES', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('POS05', 'Golfeados', 300.00, 3.00, 2, 'POSTRES', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('POS06', 'Helado', 280.00, 2.80, 2, 'POSTRES', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('EXT01', 'Queso extra', 150.00, 1.50, 2, 'EXTRAS', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('EXT02', 'Tocineta', 200.00, 2.00, 2, 'EXTRAS', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('EXT03', 'Huevo frito', 100.00, 1.00, 2, 'EXTRAS', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('EXT04', 'Aguacate', 150.00, 1.50, 2, 'EXTRAS', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('EXT05', 'Tajadas', 120.00, 1.20, 2, 'EXTRAS', 'Carta', 1, '', 0, 1, 'Cocina'),
  ('EXT06', 'Salsa extra', 50.00, 0.50, 2, 'EXTRAS', 'Carta', 1, '', 0, 1, 'Cocina');

-- The flags the ERP derives from the taxes, and the price with taxes.
UPDATE articulos a
  CROSS JOIN (SELECT ivag, ivar, ivaa FROM iva ORDER BY FecIva DESC LIMIT 1) i
   SET a.ivac = IF(a.iva IN (2, 3, 4), 1, 0),
       a.icuiv = '.f.',
       a.preciop = ROUND(a.preart1 * (1 + (CASE a.iva WHEN 2 THEN i.ivag WHEN 3 THEN i.ivar
                                                       WHEN 4 THEN i.ivaa ELSE 0 END) / 100), 2);
