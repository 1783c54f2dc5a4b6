-- Schema of the ZNmResce application server.
--
-- Written once for SQLite and PostgreSQL; when read for PostgreSQL, BLOB
-- becomes BYTEA and TIMESTAMP TIMESTAMP(3) (server/Schema.cpp).
-- PostgreSQL folds unquoted names to lower case; its read statements give
-- the columns back as written here or in the query.
-- On SQLite, date-times are stored as text "yyyy-MM-dd HH:mm:ss.zzz" (local time).
-- Statements end with a semicolon; no semicolon appears inside a statement.

CREATE TABLE GN_EMPRE (
    COD_EMPR SMALLINT NOT NULL,
    NOM_EMPR VARCHAR(80),
    NIT_EMPR DOUBLE PRECISION,
    BMP_REPO BLOB,
    PRIMARY KEY (COD_EMPR)
);

CREATE TABLE GN_DIGIF (
    COD_VARI VARCHAR(10) NOT NULL,
    NOM_VARI VARCHAR(60),
    VAL_VARI VARCHAR(20) NOT NULL,
    PRIMARY KEY (COD_VARI)
);

-- Users of the suite; PAS_HASH holds a libsodium crypto_pwhash_str hash only.
CREATE TABLE GN_USUAR (
    COD_USUA VARCHAR(8) NOT NULL,
    NOM_USUA VARCHAR(60),
    TIP_USUA CHAR(1) NOT NULL,
    COD_EMPL DOUBLE PRECISION,
    PAS_HASH VARCHAR(255),
    PRIMARY KEY (COD_USUA)
);

-- Program codes of the suite and the path of each program.
CREATE TABLE GN_PROGR (
    COD_PROG VARCHAR(20) NOT NULL,
    PAT_PROG VARCHAR(255) NOT NULL,
    PRIMARY KEY (COD_PROG)
);

CREATE TABLE GN_WEBSE (
    ACT_USUA VARCHAR(8),
    ACT_HORA TIMESTAMP,
    ACT_ESTA CHAR(1),
    COD_EMPR SMALLINT NOT NULL,
    TIP_SERV CHAR(1) NOT NULL,
    WES_WSDL VARCHAR(100),
    WES_URLU VARCHAR(100),
    WES_SERV VARCHAR(100),
    WES_PEUR VARCHAR(100),
    BDE_SERV VARCHAR(50),
    BDE_NOBD VARCHAR(20),
    BDE_USER VARCHAR(20),
    BDE_PASS VARCHAR(20),
    BDE_MOTO CHAR(1),
    CAS_CONT INTEGER,
    EMP_CODA VARCHAR(32),
    MAN_CONT CHAR(1),
    MAN_PROX CHAR(1),
    RUT_CONT VARCHAR(255),
    DIR_PROX VARCHAR(255),
    PRIMARY KEY (COD_EMPR, TIP_SERV)
);

CREATE TABLE BI_EMPLE (
    COD_EMPR SMALLINT NOT NULL,
    COD_EMPL DOUBLE PRECISION NOT NULL,
    APE_EMPL VARCHAR(25),
    NOM_EMPL VARCHAR(25),
    COD_INTE VARCHAR(6),
    PRIMARY KEY (COD_EMPR, COD_EMPL)
);

CREATE TABLE NM_CONTR (
    nro_cont VARCHAR(12) NOT NULL,
    ind_acti VARCHAR(1),
    TIP_SALA VARCHAR(1),
    tip_remu CHAR(1),
    tip_cont CHAR(1),
    man_turn CHAR(1),
    ind_sind CHAR(1),
    cod_carg CHAR(6),
    cod_esca CHAR(5),
    ide_arbo CHAR(2),
    tip_rete CHAR(1),
    reg_cesa CHAR(1),
    cod_mdej CHAR(5),
    for_pago CHAR(1),
    mar_tarj CHAR(1),
    res_nomb CHAR(10),
    tip_pago CHAR(1),
    dia_toma CHAR(1),
    tip_ende CHAR(1),
    tip_dirf CHAR(1),
    obs_erva CHAR(120),
    cal_liqc CHAR(1),
    cal_liqi CHAR(1),
    cal_liqp CHAR(1),
    cal_liqv CHAR(1),
    tip_pens CHAR(1),
    cod_empl DOUBLE PRECISION NOT NULL,
    con_fij1 DOUBLE PRECISION,
    con_fij2 DOUBLE PRECISION,
    con_fij3 DOUBLE PRECISION,
    sue_basi DOUBLE PRECISION,
    por_remu DOUBLE PRECISION,
    sue_ante DOUBLE PRECISION,
    ant_fij1 DOUBLE PRECISION,
    ant_fij2 DOUBLE PRECISION,
    ant_fij3 DOUBLE PRECISION,
    por_ende DOUBLE PRECISION,
    val_ende DOUBLE PRECISION,
    val_dirf DOUBLE PRECISION,
    ing_gra1 DOUBLE PRECISION,
    ing_gra2 DOUBLE PRECISION,
    por_sem1 DOUBLE PRECISION,
    por_sem2 DOUBLE PRECISION,
    dia_sem1 DOUBLE PRECISION,
    dia_sem2 DOUBLE PRECISION,
    por_inte DOUBLE PRECISION,
    cod_tnom SMALLINT,
    cod_gpro SMALLINT,
    cod_empr SMALLINT NOT NULL,
    cod_cenp SMALLINT,
    cod_ccos SMALLINT,
    cod_arbo SMALLINT,
    cal_norm SMALLINT,
    cod_pare SMALLINT,
    per_uno1 SMALLINT,
    per_dos2 SMALLINT,
    per_tres SMALLINT,
    per_cuat SMALLINT,
    per_cinc SMALLINT,
    pro_ret2 SMALLINT,
    pro_cesa SMALLINT,
    pro_pri1 SMALLINT,
    pro_pri2 SMALLINT,
    num_peri SMALLINT,
    dia_peri SMALLINT,
    pro_cesd SMALLINT,
    pro_adic SMALLINT,
    pro_parc SMALLINT,
    cod_niv1 INTEGER,
    cod_niv2 INTEGER,
    cod_niv3 INTEGER,
    cod_niv4 INTEGER,
    cod_niv5 INTEGER,
    cod_niv6 INTEGER,
    cod_niv7 INTEGER,
    rmt_nive INTEGER,
    fec_ingr TIMESTAMP,
    fec_cont TIMESTAMP,
    fec_venc TIMESTAMP,
    fec_deja TIMESTAMP,
    fec_suel TIMESTAMP,
    fec_fij1 TIMESTAMP,
    fec_fij2 TIMESTAMP,
    fec_fij3 TIMESTAMP,
    fec_cesa TIMESTAMP,
    fec_vaca TIMESTAMP,
    fec_anti TIMESTAMP,
    fec_nomb TIMESTAMP,
    fec_vige TIMESTAMP,
    PRIMARY KEY (cod_empr, cod_empl, nro_cont)
);

CREATE TABLE NM_MRETI (
    COD_EMPR SMALLINT NOT NULL,
    COD_RETI VARCHAR(12) NOT NULL,
    NOM_RETI VARCHAR(30),
    PRIMARY KEY (COD_EMPR, COD_RETI)
);

CREATE TABLE NM_TPROT (
    COD_EMPR SMALLINT NOT NULL,
    COD_PROT SMALLINT NOT NULL,
    NOM_PROT VARCHAR(40),
    PRIMARY KEY (COD_EMPR, COD_PROT)
);

CREATE TABLE WF_NHTAR (
    CAS_CONT INTEGER NOT NULL,
    COD_RESP DOUBLE PRECISION NOT NULL,
    COD_FLUJ SMALLINT NOT NULL,
    PRIMARY KEY (CAS_CONT)
);

CREATE TABLE NM_RESCE (
    ACT_USUA VARCHAR(8),
    ACT_HORA TIMESTAMP,
    ACT_ESTA CHAR(1),
    COD_EMPR SMALLINT NOT NULL,
    COD_EMPL DOUBLE PRECISION,
    NRO_CONT VARCHAR(12),
    FEC_RESE TIMESTAMP,
    RMT_COCE INTEGER NOT NULL,
    VAL_RESE DOUBLE PRECISION,
    COD_RETI VARCHAR(12) NOT NULL,
    FEC_EXPI TIMESTAMP,
    EST_SOLI CHAR(1),
    FEC_APRO TIMESTAMP,
    OBS_ERVA VARCHAR(255),
    CAS_CONT INTEGER,
    PRIMARY KEY (COD_EMPR, RMT_COCE, COD_RETI)
);

-- Notes the users keep on a record, per form and key value.
CREATE TABLE GN_NOTAS (
    FOR_NOTA VARCHAR(40) NOT NULL,
    LLA_NOTA VARCHAR(100) NOT NULL,
    TXT_NOTA VARCHAR(4000),
    ACT_HORA TIMESTAMP,
    PRIMARY KEY (FOR_NOTA, LLA_NOTA)
);

-- The highest sequence number (RMT_COCE) each company's requests ever held.
-- A request posted with 0 takes the next one in the transaction of its
-- insert, so no number is given twice, also after its request was deleted.
CREATE TABLE REQUEST_SEQUENCE (
    COD_EMPR SMALLINT NOT NULL,
    LAST_RMT_COCE INTEGER NOT NULL,
    PRIMARY KEY (COD_EMPR)
);
