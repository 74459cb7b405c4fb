-- Stand-in for the tables of the restaurant ERP that the client reads and writes.
--
-- Load it into an empty, already selected database (the restaurant database):
-- the restaurant tables carry no database name on purpose, so the same script
-- serves the demo database and every per-test database on one server.
-- The photo database `zolmarf` is shared by every restaurant database of the
-- server (rows keyed by `codemp`), so it is created only when missing.
--
-- Conventions of the ERP kept here:
--   * every column except the keys is nullable (the ERP has old rows with NULLs,
--     and the client converts NULLs defensively),
--   * texts default to the empty text, numbers to 0, unless a code needs
--     another default,
--   * `maesfavea` and `detafavea` columns are upper case (rows of these tables are
--     read with SELECT * and addressed by those names), `reserva` and
--     `lista_espera` columns are lower case for the same reason,
--   * the only unique keys are the primary keys below: the order statements
--     written with ON DUPLICATE KEY UPDATE therefore insert new rows, and only
--     the customer upsert (keyed by `clientes.codcli`) updates.

-- ---------------------------------------------------------------------------
-- Photo database, shared by every restaurant database on the server.
-- ---------------------------------------------------------------------------

CREATE DATABASE IF NOT EXISTS zolmarf
  CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;

-- Product photos: `codemp` is the name of the restaurant database, `codfot` is
-- "TA" + article code, `fotob` the image bytes.
CREATE TABLE IF NOT EXISTS zolmarf.fotos (
  id      BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  codemp  VARCHAR(64)     NULL DEFAULT '',
  codfot  VARCHAR(40)     NULL DEFAULT '',
  fotob   LONGBLOB        NULL,
  PRIMARY KEY (id),
  KEY idx_fotos_emp_fot (codemp, codfot)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- ---------------------------------------------------------------------------
-- Restaurant database.
-- ---------------------------------------------------------------------------

-- Restaurant tables: ordinary tables, linked tables (statusm 0, pointing to
-- their main table), separate accounts ("ghost" tables, tipomesa 5) and fair
-- tables (tipomesa 8). `mesapvn` is the table code, also the customer code of
-- the orders of the table. Codes: alerta 1 none / 2 waiter called / 3 pre-bill /
-- 4 being occupied / 5 QR generated. RESERVA 1 nothing / 2 reserved / 9 QR
-- released. tipomesa 2 delivery / 3 open table / 5 ghost / 8 fair /
-- 9 courtesy / anything else ordinary.
CREATE TABLE mesaspv (
  id              INT          NOT NULL AUTO_INCREMENT,
  mesapv          VARCHAR(30)  NULL DEFAULT '',
  permesapv       VARCHAR(100) NULL DEFAULT '',
  mesapvn         VARCHAR(30)  NULL DEFAULT '',
  filtrom         INT          NULL DEFAULT 0,
  statusm         INT          NULL DEFAULT 1,
  alerta          INT          NULL DEFAULT 1,
  tipomesa        INT          NULL DEFAULT 1,
  ubicamesa       VARCHAR(50)  NULL DEFAULT '',
  origen_mesapvn  VARCHAR(30)  NULL DEFAULT NULL,
  RESERVA         INT          NULL DEFAULT 1,
  NOMBRER         VARCHAR(150) NULL DEFAULT '',
  TELEFONOR       VARCHAR(30)  NULL DEFAULT '',
  CEDULAR         VARCHAR(30)  NULL DEFAULT '',
  created_at      DATETIME     NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (id),
  KEY idx_mesaspv_mesapvn (mesapvn),
  KEY idx_mesaspv_origen (origen_mesapvn)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Order headers. TIPFAVE 99: the open account of a table (NROFAVE
-- "FACTESPERA"), TIPFAVE 17: a kitchen ticket (NROFAVE = tracking number).
-- A header and its lines belong together by (CODCLI, NROFAVE).
-- STATUSIC: 1 open, 0 pre-bill generated (new open accounts rely on the
-- default 1). STATUSWD: kitchen state of a ticket, 1 new / 2 in preparation /
-- 3 done. Tickets are inserted without it, so the default 1 makes them show
-- up as new on the kitchen display.
CREATE TABLE maesfavea (
  IDMFAVE     INT           NOT NULL AUTO_INCREMENT,
  CODCLI      VARCHAR(30)   NULL DEFAULT '',
  NROFAVE     VARCHAR(30)   NULL DEFAULT '',
  TIPFAVE     INT           NULL DEFAULT 0,
  OBSVEN      TEXT          NULL DEFAULT '',
  FECFAVE     DATE          NULL DEFAULT NULL,
  FECFAVT     DATE          NULL DEFAULT NULL,
  FECHA       DATE          NULL DEFAULT NULL,
  HORA        TIME          NULL DEFAULT NULL,
  MTOEFE      DECIMAL(15,2) NULL DEFAULT 0,
  TOTCANV     INT           NULL DEFAULT 0,
  SUBTOTV     DECIMAL(15,2) NULL DEFAULT 0,
  TOTIVAV     DECIMAL(15,2) NULL DEFAULT 0,
  TOTEXEV     DECIMAL(15,2) NULL DEFAULT 0,
  TOTEXCV     DECIMAL(15,2) NULL DEFAULT 0,
  SUBTOTIV    DECIMAL(15,2) NULL DEFAULT 0,
  SUBTOTVG    DECIMAL(15,2) NULL DEFAULT 0,
  SUBTOTVR    DECIMAL(15,2) NULL DEFAULT 0,
  SUBTOTVA    DECIMAL(15,2) NULL DEFAULT 0,
  IVATOTVG    DECIMAL(15,2) NULL DEFAULT 0,
  IVATOTVR    DECIMAL(15,2) NULL DEFAULT 0,
  IVATOTVA    DECIMAL(15,2) NULL DEFAULT 0,
  SUBTOTICUI  DECIMAL(15,2) NULL DEFAULT 0,
  TOTICUI     DECIMAL(15,2) NULL DEFAULT 0,
  TOTISCVR    DECIMAL(15,2) NULL DEFAULT 0,
  TOTISCVP    DECIMAL(15,2) NULL DEFAULT 0,
  CODPER      VARCHAR(30)   NULL DEFAULT '',
  STATUSIC    INT           NULL DEFAULT 1,
  STATUSU     INT           NULL DEFAULT 0,
  STATUSWD    INT           NULL DEFAULT 1,
  PRIMARY KEY (IDMFAVE),
  -- open account / tickets of a table
  KEY idx_maesfavea_cli_nro (CODCLI, NROFAVE),
  -- kitchen state changes address a ticket by its tracking number
  KEY idx_maesfavea_nro (NROFAVE),
  -- the kitchen display lists the tickets of one day in time order
  KEY idx_maesfavea_tip_fecha (TIPFAVE, FECHA, HORA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Order lines of an open account (NROFAVE "FACTESPERA") or of a kitchen ticket
-- (NROFAVE = tracking number). IDFAVE addresses a single line from the kitchen.
-- TIPVEND: 2 priority, 1 normal (lines added to an existing account are
-- inserted without it). STATUSWD: kitchen state of the line, as in maesfavea.
CREATE TABLE detafavea (
  IDFAVE      INT           NOT NULL AUTO_INCREMENT,
  CODCLI      VARCHAR(30)   NULL DEFAULT '',
  NROFAVE     VARCHAR(30)   NULL DEFAULT '',
  CODART      VARCHAR(30)   NULL DEFAULT '',
  CANVEN      INT           NULL DEFAULT 0,
  PREVEN      DECIMAL(15,2) NULL DEFAULT 0,
  PREVENR     DECIMAL(15,2) NULL DEFAULT 0,
  TIVAV       INT           NULL DEFAULT 0,
  IVAVEN      DECIMAL(7,2)  NULL DEFAULT 0,
  ISCVEN      DECIMAL(7,2)  NULL DEFAULT 0,
  ICUI        INT           NULL DEFAULT 0,
  DESSER      TEXT          NULL DEFAULT '',
  FECFACHAB   DATE          NULL DEFAULT NULL,
  HORFACHAB   TIME          NULL DEFAULT NULL,
  NROCOMR     VARCHAR(30)   NULL DEFAULT '',
  TIPVEND     INT           NULL DEFAULT 1,
  STATUSWD    INT           NULL DEFAULT 1,
  PRIMARY KEY (IDFAVE),
  -- lines of a header, and one article within them
  KEY idx_detafavea_cli_nro_art (CODCLI, NROFAVE, CODART),
  -- kitchen state changes of all lines of a ticket
  KEY idx_detafavea_nro (NROFAVE),
  -- best sellers and article joins
  KEY idx_detafavea_art (CODART)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Catalogue. Prices are before taxes (preart1 local currency, preartd1
-- dollars, 0 = no dollar price). iva: tax type, 2 general / 3 reduced /
-- 4 additional rate, 1, 5, 6 untaxed kinds, anything else untaxed.
-- icuiv holds ".t." (ICUI surcharge applies) or a number. proad: 1 active,
-- 3 sold out. codmar: flavour family, tippro 2 marks a flavour article.
-- ubicacion: preparation station.
CREATE TABLE articulos (
  id         INT           NOT NULL AUTO_INCREMENT,
  codart     VARCHAR(30)   NULL DEFAULT '',
  desart     VARCHAR(150)  NULL DEFAULT '',
  obsart     TEXT          NULL DEFAULT '',
  preart1    DECIMAL(15,2) NULL DEFAULT 0,
  preartd1   DECIMAL(15,2) NULL DEFAULT 0,
  preciop    DECIMAL(15,2) NULL DEFAULT 0,
  iva        INT           NULL DEFAULT 0,
  ivac       INT           NULL DEFAULT 0,
  iscc       INT           NULL DEFAULT 0,
  icuic      INT           NULL DEFAULT 0,
  isc        DECIMAL(7,2)  NULL DEFAULT 0,
  rivaiscc   DECIMAL(15,2) NULL DEFAULT 0,
  bivaiscc   DECIMAL(15,2) NULL DEFAULT 0,
  icuiv      VARCHAR(10)   NULL DEFAULT '',
  codgru     VARCHAR(50)   NULL DEFAULT '',
  codlin     VARCHAR(50)   NULL DEFAULT '',
  proad      INT           NULL DEFAULT 1,
  codmar     VARCHAR(30)   NULL DEFAULT '',
  mesgtia    INT           NULL DEFAULT 0,
  tippro     INT           NULL DEFAULT 0,
  ubicacion  VARCHAR(50)   NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY idx_articulos_codart (codart),
  KEY idx_articulos_codgru (codgru),
  KEY idx_articulos_codlin (codlin),
  KEY idx_articulos_codmar (codmar, tippro),
  KEY idx_articulos_ubicacion (ubicacion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Tax rates in percent (general, reduced, additional). The row with the
-- latest FecIva holds the current rates.
CREATE TABLE iva (
  id      INT          NOT NULL AUTO_INCREMENT,
  ivag    DECIMAL(7,2) NULL DEFAULT 0,
  ivar    DECIMAL(7,2) NULL DEFAULT 0,
  ivaa    DECIMAL(7,2) NULL DEFAULT 0,
  FecIva  DATE         NULL DEFAULT NULL,
  PRIMARY KEY (id),
  KEY idx_iva_fecha (FecIva)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Categories. codgru doubles as the name of the category ("EXTRAS" holds
-- the extras).
CREATE TABLE grupos (
  idgru   INT         NOT NULL AUTO_INCREMENT,
  codgru  VARCHAR(50) NULL DEFAULT '',
  PRIMARY KEY (idgru),
  KEY idx_grupos_codgru (codgru)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Product lines (flavours of a family are grouped by line).
CREATE TABLE lineas (
  idlin   INT         NOT NULL AUTO_INCREMENT,
  codlin  VARCHAR(50) NULL DEFAULT '',
  PRIMARY KEY (idlin),
  KEY idx_lineas_codlin (codlin)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Staff. Staff log in by typing `rifper`. The match is exact, so that column
-- uses a NO PAD collation (a trailing blank is significant). tipper: "8" fair
-- kiosk staff, "1" administrator, anything else waiter. statusw is set to 1
-- when the staff member maintains the profile.
CREATE TABLE personal (
  id       INT          NOT NULL AUTO_INCREMENT,
  codper   VARCHAR(30)  NULL DEFAULT '',
  nomper   VARCHAR(100) NULL DEFAULT '',
  rifper   VARCHAR(30)  CHARACTER SET utf8mb4 COLLATE utf8mb4_general_nopad_ci NULL DEFAULT '',
  tipper   VARCHAR(10)  NULL DEFAULT '',
  dirper   VARCHAR(100) NULL DEFAULT 'Sin Asignar',
  telper   VARCHAR(30)  NULL DEFAULT '',
  statusw  INT          NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY idx_personal_rifper (rifper),
  KEY idx_personal_codper (codper)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Customers, keyed by their code (identity number, or the phone when the
-- customer gave none).
CREATE TABLE clientes (
  codcli  VARCHAR(30)  NOT NULL,
  rifcli  VARCHAR(30)  NULL DEFAULT '',
  nomcli  VARCHAR(150) NULL DEFAULT '',
  telcli  VARCHAR(30)  NULL DEFAULT '',
  PRIMARY KEY (codcli)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Counters: a single row. nrofvcm is the last kitchen-ticket number used.
CREATE TABLE numeros (
  id       INT NOT NULL AUTO_INCREMENT,
  nrofvcm  INT NULL DEFAULT 0,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

INSERT INTO numeros (nrofvcm) VALUES (0);

-- Reservations of a table. estado "activa" until the table is taken
-- ("completada"). A reservation without a phone keeps it NULL.
CREATE TABLE reserva (
  id_reserva         INT          NOT NULL AUTO_INCREMENT,
  mesapvn_fk         VARCHAR(30)  NULL DEFAULT '',
  nombre_cliente     VARCHAR(150) NULL DEFAULT '',
  telefono_cliente   VARCHAR(30)  NULL DEFAULT NULL,
  cantidad_personas  INT          NULL DEFAULT 0,
  fecha_reserva      DATE         NULL DEFAULT NULL,
  hora_reserva       TIME         NULL DEFAULT NULL,
  estado             VARCHAR(20)  NULL DEFAULT 'activa',
  PRIMARY KEY (id_reserva),
  -- the floor joins the active reservation of each table
  KEY idx_reserva_mesa (mesapvn_fk, estado),
  -- the calendar lists the active reservations of a month in date order
  KEY idx_reserva_estado_fecha (estado, fecha_reserva, hora_reserva)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Waiting list. Arrival time and state are filled on insert.
-- estado: "en_espera" -> "sentado" or "cancelado".
CREATE TABLE lista_espera (
  id_espera          INT          NOT NULL AUTO_INCREMENT,
  nombre_cliente     VARCHAR(150) NULL DEFAULT '',
  cantidad_personas  INT          NULL DEFAULT 0,
  telefono_cliente   VARCHAR(30)  NULL DEFAULT '',
  hora_llegada       DATETIME     NULL DEFAULT CURRENT_TIMESTAMP,
  estado             VARCHAR(20)  NULL DEFAULT 'en_espera',
  PRIMARY KEY (id_espera),
  KEY idx_lista_espera_estado (estado, hora_llegada)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
