// Builds the shared code tables database (Tabelle.db) from the
// semicolon-separated sources of resources/codici/.
//
//   GeneraTabelle <folder of the sources> <database file> <program version>
//
// The database is written beside the target under a temporary name and takes
// the target's place only when it is complete, so a failed run leaves the
// previous file (or none) and never half a database. Every source is checked
// while it is read: field count per row, valid UTF-8, values within their
// declared sizes, codes present in the lists they refer to, no duplicate code
// (the unique indexes refuse them). Any fault ends the run with a message
// naming the file and the line, and exit status 1.

#include "common/TipiCampo.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Reads a set of code lists from text files, checks them against each other and writes them as the
// tables of a new SQLite database. LeggiSorgente turns each file into a Sorgente, LeggiTabelle
// combines these into Tabella objects held entirely in memory, and ScriviTabelle then creates and
// fills the tables in one transaction. Faults found in the data travel as ErroreSorgente, carrying
// the complete message, up to the single handler in main, which prints it and removes the
// temporary database. Reading finishes before the database is opened, so a fault in a source is
// met before any output exists.
class ErroreSorgente : public std::runtime_error
{
public:
    explicit ErroreSorgente(const QString &messaggio) : std::runtime_error(messaggio.toStdString()) {}
};

// One source file: its header and its rows, with the line number of each row.
struct Sorgente
{
    // The name is kept for the messages only; the file is not opened again after reading.
    QString nome;
    // Column names as written in the file. Columns are looked up here by name, so their order in a
    // source may change freely.
    QStringList intestazione;
    // Every row has as many fields as the header, which LeggiSorgente enforces, so an index
    // obtained from Colonna is valid in all of them.
    QList<QStringList> righe;
    // Runs parallel to righe: linee[r] is the 1-based line of righe[r] in the file. The two lists
    // must grow together, or Dove would point at the wrong line.
    QList<int> linee;

    // Finds a column by its exact, case-sensitive name. A missing column throws instead of
    // returning -1, so callers can use the result as an index without checking it.
    int Colonna(const QString &campo) const
    {
        const int n = int(intestazione.indexOf(campo));
        if (n < 0)
            throw ErroreSorgente(QStringLiteral("%1: manca la colonna \"%2\" nell'intestazione").arg(nome, campo));
        return n;
    }

    QString Dove(qsizetype riga) const { return QStringLiteral("%1, riga %2").arg(nome).arg(linee.at(riga)); }
};

// Splits on newlines and semicolons alone: there is no quoting or escaping, so a field cannot
// contain a semicolon, and quotation marks stay part of the value. Spaces around a value are kept
// too.
Sorgente LeggiSorgente(const QDir &cartella, const QString &nome)
{
    QFile f(cartella.filePath(nome));
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreSorgente(QStringLiteral("%1: impossibile leggere il file (%2)").arg(nome, f.errorString()));
    QByteArray dati = f.readAll();
    // The byte order mark is three bytes in UTF-8 and is not part of the first column's name,
    // which Colonna compares exactly.
    if (dati.startsWith("\xEF\xBB\xBF"))
        dati.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString testo = utf8.decode(dati);
    // The decoder records an error while converting, so this test has to come after decode.
    // Without it, invalid bytes would enter the tables as replacement characters.
    if (utf8.hasError())
        throw ErroreSorgente(QStringLiteral("%1: il file non è in UTF-8").arg(nome));

    Sorgente s;
    s.nome = nome;
    const QStringList linee = testo.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < linee.size(); ++i) {
        QString linea = linee.at(i);
        // The file is opened without text translation, so lines ending in CR LF still carry the CR
        // here. It must go before the empty test, otherwise a blank line would count as a row and
        // the last field of each row would end with a stray character.
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        // Blank lines are skipped but still counted by i, which keeps the reported line numbers
        // true. This also absorbs the empty piece that split returns after a final newline.
        if (linea.isEmpty())
            continue;
        const QStringList campi = linea.split(QLatin1Char(';'));
        // The first line that is not blank is the header, whatever its position in the file.
        if (s.intestazione.isEmpty()) {
            s.intestazione = campi;
            continue;
        }
        // A trailing semicolon counts as one more, empty field: "A;B;" has three. Header and rows
        // must therefore agree on it.
        if (campi.size() != s.intestazione.size())
            throw ErroreSorgente(QStringLiteral("%1, riga %2: %3 campi invece di %4")
                                     .arg(nome)
                                     .arg(i + 1)
                                     .arg(campi.size())
                                     .arg(s.intestazione.size()));
        s.righe.append(campi);
        s.linee.append(int(i + 1));
    }
    // Only a file with no header is refused here; a header without rows is accepted and gives an
    // empty list.
    if (s.intestazione.isEmpty())
        throw ErroreSorgente(QStringLiteral("%1: il file è vuoto").arg(nome));
    return s;
}

// The values of one column, keyed by the code column; duplicate codes are refused.
QHash<QString, QString> Mappa(const Sorgente &s, const QString &campoCodice, const QString &campoValore)
{
    const int c = s.Colonna(campoCodice);
    const int v = s.Colonna(campoValore);
    QHash<QString, QString> m;
    for (qsizetype r = 0; r < s.righe.size(); ++r) {
        const QString codice = s.righe.at(r).at(c);
        // The comparison is exact, so codes differing only in case are distinct here, although the
        // unique indexes of the database, on NOCASE columns, would treat them as equal.
        if (m.contains(codice))
            throw ErroreSorgente(QStringLiteral("%1: codice \"%2\" ripetuto").arg(s.Dove(r), codice));
        m.insert(codice, s.righe.at(r).at(v));
    }
    return m;
}

// Accepts exactly "1" or "0". An empty field or a value with spaces around it is an error, not
// false.
bool Booleano(const QString &valore, const QString &dove)
{
    if (valore == QLatin1String("1"))
        return true;
    if (valore == QLatin1String("0"))
        return false;
    throw ErroreSorgente(QStringLiteral("%1: \"%2\" non è un valore 0 o 1").arg(dove, valore));
}

// Kept an aggregate so that the table definitions can list fields in braces as name, type and
// size.
struct Campo
{
    QString nome;
    TipiCampo::Tipo tipo;
    // Greatest length in characters of a Text field. It is 0 for the Boolean and Byte fields,
    // whose size Tabella::Aggiungi does not check.
    int dimensione = 0;
};

// A table of the database: its fields (after the counter "ID", which every
// table but TQVersione has, since the lookup lists return a row's ID), the
// fields that carry a unique index, and its rows in the order of the sources.
struct Tabella
{
    QString nome;
    QList<Campo> campi;
    // Each name listed here gets an index of its own, so two names mean two separate constraints,
    // not one on the pair.
    QStringList univoci;
    bool contatore = true;
    QList<QVariantList> righe;

    Tabella(QString nomeTabella, QList<Campo> campiTabella, QStringList campiUnivoci, bool conContatore = true)
        : nome(std::move(nomeTabella)), campi(std::move(campiTabella)), univoci(std::move(campiUnivoci)),
          contatore(conContatore)
    {
    }

    // Values are matched to campi by position, so the caller must give one for each field, in the
    // same order, leaving out the "ID". The length check is made here because SQLite does not
    // enforce a declared text length; dove goes only into the message.
    void Aggiungi(const QVariantList &valori, const QString &dove)
    {
        for (qsizetype i = 0; i < campi.size(); ++i) {
            const Campo &c = campi.at(i);
            if ((c.tipo == TipiCampo::Text) && valori.at(i).toString().size() > c.dimensione)
                throw ErroreSorgente(QStringLiteral("%1: \"%2\" supera i %3 caratteri del campo %4.%5")
                                         .arg(dove, valori.at(i).toString())
                                         .arg(c.dimensione)
                                         .arg(nome, c.nome));
        }
        righe.append(valori);
    }
};

// Quotes a name for use in SQL and doubles the quotes inside it, so a"b becomes "a""b". Names
// cannot be bound as parameters, which is why they are built into the statement text.
QString Identificatore(const QString &nome)
{
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString Dichiarazione(const Campo &c)
{
    QString d = Identificatore(c.nome) + QLatin1Char(' ') + TipiCampo::DichiarazioneTipo(c.tipo, c.dimensione);
    // NOCASE makes comparisons ignore the case of ASCII letters. An index takes the collation of
    // its column, so the unique indexes refuse "ab" beside "AB".
    if (c.tipo == TipiCampo::Text || c.tipo == TipiCampo::Memo)
        d += QStringLiteral(" COLLATE NOCASE");
    return d;
}

Campo Testo(const char *nome, int dimensione)
{
    return {QString::fromLatin1(nome), TipiCampo::Text, dimensione};
}

// A code list of two columns (Sigla, Descrizione), as the FatturaPA lists and the ISO countries come.
Tabella ListaCodici(const Sorgente &s, const char *nome, int dimensioneSigla, int dimensioneDescrizione)
{
    // Sigla is unique, but a repeated code is not noticed while this list is built: it is refused
    // when ScriviTabelle inserts the second row.
    Tabella t{QString::fromLatin1(nome),
              {Testo("Sigla", dimensioneSigla), Testo("Descrizione", dimensioneDescrizione)},
              {QStringLiteral("Sigla")}};
    // Looking the columns up before the loop means a wrong header is reported even when the source
    // has no rows.
    const int sigla = s.Colonna(QStringLiteral("Sigla"));
    const int descrizione = s.Colonna(QStringLiteral("Descrizione"));
    for (qsizetype r = 0; r < s.righe.size(); ++r)
        t.Aggiungi({s.righe.at(r).at(sigla), s.righe.at(r).at(descrizione)}, s.Dove(r));
    return t;
}

// A code list whose rows take one more column from a source of ours, by code:
// every code of the list must have its value there, and that source may hold
// no code the list lacks.
Tabella ListaCodiciCon(const Sorgente &s, const char *nome, int dimensioneSigla, int dimensioneDescrizione,
                       const Sorgente &aggiunta, const char *campoAggiunto, int dimensioneAggiunto,
                       bool descrizioneDaAggiunta)
{
    // The column has the same name in the added source and, when it becomes a third field, in the
    // table.
    const QString campo = QString::fromLatin1(campoAggiunto);
    const QHash<QString, QString> valori = Mappa(aggiunta, QStringLiteral("Sigla"), campo);
    Tabella t{QString::fromLatin1(nome),
              {Testo("Sigla", dimensioneSigla), Testo("Descrizione", dimensioneDescrizione)},
              {QStringLiteral("Sigla")}};
    // With descrizioneDaAggiunta the added value takes the place of the list's own description, so
    // the table keeps two fields and dimensioneAggiunto is not used. The rows built below must
    // follow the same choice, since Aggiungi pairs values and fields by position.
    if (!descrizioneDaAggiunta)
        t.campi.append(Testo(campoAggiunto, dimensioneAggiunto));
    const int sigla = s.Colonna(QStringLiteral("Sigla"));
    const int descrizione = s.Colonna(QStringLiteral("Descrizione"));
    QSet<QString> codici;
    for (qsizetype r = 0; r < s.righe.size(); ++r) {
        const QString codice = s.righe.at(r).at(sigla);
        codici.insert(codice);
        const QString valore = valori.value(codice);
        // value() returns an empty string for a code that is absent, so one test covers both a
        // missing code and a code with an empty value.
        if (valore.isEmpty())
            throw ErroreSorgente(
                QStringLiteral("%1: manca il campo %2 del codice \"%3\"").arg(aggiunta.nome, campo, codice));
        if (descrizioneDaAggiunta)
            t.Aggiungi({codice, valore}, s.Dove(r));
        else
            t.Aggiungi({codice, s.righe.at(r).at(descrizione), valore}, s.Dove(r));
    }
    // The opposite check: a code left in the added source after it disappeared from the list would
    // otherwise go unnoticed. It has to wait until codici holds the whole list.
    for (auto i = valori.cbegin(); i != valori.cend(); ++i)
        if (!codici.contains(i.key()))
            throw ErroreSorgente(
                QStringLiteral("%1: il codice \"%2\" non è nell'elenco %3").arg(aggiunta.nome, i.key(), s.nome));
    return t;
}

QList<Tabella> LeggiTabelle(const QDir &cartella, const QString &versione)
{
    // Every source is read before the first table is built, so a missing or malformed file stops
    // the run at once.
    const auto leggi = [&cartella](const char *nome) { return LeggiSorgente(cartella, QString::fromLatin1(nome)); };
    const Sorgente comuni = leggi("comuni.csv");
    const Sorgente statiEsteri = leggi("stati_esteri.csv");
    const Sorgente nazioni = leggi("nazioni.csv");
    const Sorgente tipoCassa = leggi("tipo_cassa.csv");
    const Sorgente tipoCassaBrevi = leggi("tipo_cassa_descrizioni_brevi.csv");
    const Sorgente tipoRitenuta = leggi("tipo_ritenuta.csv");
    const Sorgente tipoRitenutaBrevi = leggi("tipo_ritenuta_descrizioni_brevi.csv");
    const Sorgente causali = leggi("causale_pagamento.csv");
    const Sorgente causaliDescrizioni = leggi("causale_pagamento_descrizioni.csv");
    const Sorgente regimi = leggi("regime_fiscale.csv");
    const Sorgente modalita = leggi("modalita_pagamento.csv");
    const Sorgente condizioni = leggi("condizioni_pagamento.csv");
    const Sorgente nature = leggi("natura.csv");
    const Sorgente esigibilita = leggi("esigibilita_iva.csv");
    const Sorgente tipiDocumento = leggi("tipo_documento.csv");
    const Sorgente aswSigleIva = leggi("asw_sigle_iva.csv");

    QList<Tabella> tabelle;

    // Italian municipalities and, with the province "EE", the foreign states,
    // so that the birthplace of any tax code is found by its cadastral code.
    {
        Tabella t{
            QStringLiteral("ComuniCU"),
            {Testo("CodiceBelfiore", 4), Testo("Descrizione", 60), Testo("Provincia", 2), Testo("CodiceIstat", 6)},
            {QStringLiteral("CodiceBelfiore")}};
        const int belfiore = comuni.Colonna(QStringLiteral("CodiceBelfiore"));
        const int descrizione = comuni.Colonna(QStringLiteral("Descrizione"));
        const int provincia = comuni.Colonna(QStringLiteral("Provincia"));
        const int istat = comuni.Colonna(QStringLiteral("CodiceIstat"));
        for (qsizetype r = 0; r < comuni.righe.size(); ++r) {
            const QStringList &c = comuni.righe.at(r);
            // Aggiungi refuses only values that are too long, so a province of one letter or none
            // has to be caught here.
            if (c.at(provincia).size() != 2)
                throw ErroreSorgente(
                    QStringLiteral("%1: provincia \"%2\" non di due lettere").arg(comuni.Dove(r), c.at(provincia)));
            t.Aggiungi({c.at(belfiore), c.at(descrizione), c.at(provincia), c.at(istat)}, comuni.Dove(r));
        }
        const int sBelfiore = statiEsteri.Colonna(QStringLiteral("CodiceBelfiore"));
        const int sDescrizione = statiEsteri.Colonna(QStringLiteral("Descrizione"));
        // These rows go into the same table as the municipalities and share its unique index, so a
        // state and a municipality cannot have the same CodiceBelfiore. They have no CodiceIstat:
        // the null string is bound as empty text, not as NULL.
        for (qsizetype r = 0; r < statiEsteri.righe.size(); ++r)
            t.Aggiungi({statiEsteri.righe.at(r).at(sBelfiore), statiEsteri.righe.at(r).at(sDescrizione),
                        QStringLiteral("EE"), QString()},
                       statiEsteri.Dove(r));
        tabelle.append(t);
    }

    // Foreign states. Their code is the three digits of the cadastral code
    // (Z404 gives 404), the numeric code of at most three digits that the
    // customer card takes.
    {
        Tabella t{QStringLiteral("StatiEsteri"),
                  {Testo("Sigla", 3),
                   Testo("Descrizione", 60),
                   Testo("CodiceBelfiore", 4),
                   {QStringLiteral("Attivo"), TipiCampo::Boolean, 0}},
                  {QStringLiteral("Sigla"), QStringLiteral("CodiceBelfiore")}};
        const int belfiore = statiEsteri.Colonna(QStringLiteral("CodiceBelfiore"));
        const int descrizione = statiEsteri.Colonna(QStringLiteral("Descrizione"));
        const int attivo = statiEsteri.Colonna(QStringLiteral("Attivo"));
        // Checked before mid(1) cuts the first letter off, so what remains is sure to be three
        // digits and to fit the three characters of Sigla.
        static const QRegularExpression codiceStato(QStringLiteral("^Z[0-9]{3}$"));
        for (qsizetype r = 0; r < statiEsteri.righe.size(); ++r) {
            const QStringList &c = statiEsteri.righe.at(r);
            if (!codiceStato.match(c.at(belfiore)).hasMatch())
                throw ErroreSorgente(QStringLiteral("%1: \"%2\" non è un codice catastale di Stato estero")
                                         .arg(statiEsteri.Dove(r), c.at(belfiore)));
            // The flag is turned into an int on purpose: ScriviTabelle binds as integers only the
            // values whose type is int, and a bool would be stored as the text "true" or "false".
            t.Aggiungi({c.at(belfiore).mid(1), c.at(descrizione), c.at(belfiore),
                        Booleano(c.at(attivo), statiEsteri.Dove(r)) ? 1 : 0},
                       statiEsteri.Dove(r));
        }
        tabelle.append(t);
    }

    tabelle.append(ListaCodici(nazioni, "Nazioni", 2, 60));
    // These two lists keep their own description and gain a third field, DescrizioneBreve, of at
    // most 30 characters. Each code needs one in the companion source.
    tabelle.append(ListaCodiciCon(tipoCassa, "TipoCassa", 4, 100, tipoCassaBrevi, "DescrizioneBreve", 30, false));
    tabelle.append(
        ListaCodiciCon(tipoRitenuta, "TipoAltreRitenute", 4, 60, tipoRitenutaBrevi, "DescrizioneBreve", 30, false));
    // Here the description comes from the companion source, so the size 0 has no effect and the
    // limit that applies is 255. The main source must still have a Descrizione column, because it
    // is looked up in any case.
    tabelle.append(ListaCodiciCon(causali, "CausalePagamento", 2, 255, causaliDescrizioni, "Descrizione", 0, true));
    tabelle.append(ListaCodici(regimi, "RegimeFiscale", 4, 150));
    tabelle.append(ListaCodici(modalita, "ModalitaPagamento", 4, 60));
    tabelle.append(ListaCodici(condizioni, "CondizioniPagamento", 4, 60));
    tabelle.append(ListaCodici(nature, "Natura", 4, 255));
    tabelle.append(ListaCodici(esigibilita, "EsigibilitaIva", 1, 60));
    tabelle.append(ListaCodici(tipiDocumento, "TipoDocumento", 4, 150));

    // Document types (Tipologia 1) and characteristics (Tipologia 2) of the
    // company's documents: the FatturaPA document types and the VAT
    // chargeability kinds.
    {
        Tabella t{
            QStringLiteral("AswTipologiaDocumento"),
            {Testo("AswCod", 10), Testo("AswDescrizione", 150), {QStringLiteral("Tipologia"), TipiCampo::Byte, 0}},
            {QStringLiteral("AswCod")}};
        // Both calls append to the same table, whose AswCod is unique, so a code present in both
        // lists would make the insertion fail. The type is passed as an int and so reaches the
        // database as a number.
        const auto aggiungi = [&t](const Sorgente &s, int tipologia) {
            const int sigla = s.Colonna(QStringLiteral("Sigla"));
            const int descrizione = s.Colonna(QStringLiteral("Descrizione"));
            for (qsizetype r = 0; r < s.righe.size(); ++r)
                t.Aggiungi({s.righe.at(r).at(sigla), s.righe.at(r).at(descrizione), tipologia}, s.Dove(r));
        };
        aggiungi(tipiDocumento, 1);
        aggiungi(esigibilita, 2);
        tabelle.append(t);
    }

    // Exemption references of the VAT codes, each with its FatturaPA nature.
    {
        Tabella t{QStringLiteral("ASWSigleIva"),
                  {Testo("AswCod", 10),
                   Testo("AswNatura", 10),
                   Testo("AswDescrizione", 100),
                   {QStringLiteral("EsenteBollo"), TipiCampo::Boolean, 0}},
                  {QStringLiteral("AswCod")}};
        // Only the keys are used, to check that each AswNatura exists in the list. Going through
        // Mappa also refuses a code repeated in that list.
        const QHash<QString, QString> codiciNatura =
            Mappa(nature, QStringLiteral("Sigla"), QStringLiteral("Descrizione"));
        const int cod = aswSigleIva.Colonna(QStringLiteral("AswCod"));
        const int natura = aswSigleIva.Colonna(QStringLiteral("AswNatura"));
        const int descrizione = aswSigleIva.Colonna(QStringLiteral("AswDescrizione"));
        const int bollo = aswSigleIva.Colonna(QStringLiteral("EsenteBollo"));
        for (qsizetype r = 0; r < aswSigleIva.righe.size(); ++r) {
            const QStringList &c = aswSigleIva.righe.at(r);
            if (!codiciNatura.contains(c.at(natura)))
                throw ErroreSorgente(QStringLiteral("%1: la natura \"%2\" non è nell'elenco %3")
                                         .arg(aswSigleIva.Dove(r), c.at(natura), nature.nome));
            t.Aggiungi({c.at(cod), c.at(natura), c.at(descrizione), Booleano(c.at(bollo), aswSigleIva.Dove(r)) ? 1 : 0},
                       aswSigleIva.Dove(r));
        }
        tabelle.append(t);
    }

    // The version stamp that opening a database reads and raises.
    {
        // The one table with no counter and no unique index, holding a single row. The text given
        // as its position appears in the message if the version is longer than 20 characters, as
        // there is no source line to name.
        Tabella t{QStringLiteral("TQVersione"), {Testo("Versione", 20)}, {}, false};
        t.Aggiungi({versione}, QStringLiteral("versione del programma"));
        tabelle.append(t);
    }
    return tabelle;
}

// Expects a database without these tables, since it creates them unconditionally. IDs are not
// supplied: SQLite numbers the rows as they are inserted, from 1 in each table, so they follow the
// order of the rows in the sources.
void ScriviTabelle(SQLite::Database &db, const QList<Tabella> &tabelle)
{
    // Covers both the tables and their rows. If anything throws before commit, the destructor
    // rolls it all back; it also spares a separate commit for each row.
    SQLite::Transaction transazione(db);
    for (const Tabella &t : tabelle) {
        QStringList colonne;
        if (t.contatore)
            colonne << QStringLiteral("\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT");
        QStringList nomi;
        for (const Campo &c : t.campi) {
            colonne << Dichiarazione(c);
            nomi << Identificatore(c.nome);
        }
        db.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                    .arg(Identificatore(t.nome), colonne.join(QStringLiteral(", ")))
                    .toStdString());
        // The indexes exist before the first row goes in, so a duplicate fails at its own
        // insertion, where the code is still known. Their names contain a dot, as in
        // "Natura.idxSigla", and so need the quoting.
        for (const QString &campo : t.univoci)
            db.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                        .arg(Identificatore(t.nome + QStringLiteral(".idx") + campo), Identificatore(t.nome),
                             Identificatore(campo))
                        .toStdString());

        QStringList segnaposti;
        for (qsizetype i = 0; i < t.campi.size(); ++i)
            segnaposti << QStringLiteral("?");
        // Prepared once per table and run again for each row. The column names are listed because
        // the "ID", when there is one, is left for SQLite to fill.
        SQLite::Statement inserisci(
            db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(Identificatore(t.nome), nomi.join(QStringLiteral(", ")), segnaposti.join(QStringLiteral(", ")))
                    .toStdString());
        for (const QVariantList &riga : t.righe) {
            for (qsizetype i = 0; i < riga.size(); ++i) {
                const QVariant &v = riga.at(i);
                // SQLite parameters count from 1 and the list from 0, hence i + 1. Whatever is not
                // an int is stored as text.
                if (v.typeId() == QMetaType::Int)
                    inserisci.bind(int(i + 1), v.toInt());
                else
                    inserisci.bind(int(i + 1), v.toString().toStdString());
            }
            // SQLite's own message does not say which row failed, so the table and the row's first
            // value, its code, are added to it.
            try {
                inserisci.exec();
            } catch (const SQLite::Exception &e) {
                throw ErroreSorgente(QStringLiteral("tabella %1, codice \"%2\": %3")
                                         .arg(t.nome, riga.value(0).toString(), QString::fromUtf8(e.what())));
            }
            // A statement that has run must be reset before new values can be bound. The old
            // bindings remain, but each row binds all its parameters again.
            inserisci.reset();
        }
    }
    transazione.commit();
}

} // namespace

// Returns 0 when the database is in place, 1 when the run failed and 2 when the arguments are not
// exactly three.
int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "Uso: GeneraTabelle <cartella dei codici> <file del database> <versione>\n");
        return 2;
    }
    const QDir cartella(QString::fromLocal8Bit(argv[1]));
    const std::filesystem::path destinazione(argv[2]);
    const QString versione = QString::fromLocal8Bit(argv[3]);
    std::filesystem::path provvisorio = destinazione;
    // Adding to the full path keeps the temporary file in the target's own folder, hence normally
    // on the same file system, which the final rename needs.
    provvisorio += ".tmp";

    std::error_code ec;
    try {
        // Three groups of digits and nothing else: 1.2.3 passes, while 1.2 and v1.2.3 do not.
        if (!QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(versione).hasMatch())
            throw ErroreSorgente(QStringLiteral("versione \"%1\" non nella forma major.minor.revision").arg(versione));
        const QList<Tabella> tabelle = LeggiTabelle(cartella, versione);

        // A bare file name has no parent path, and there is then no folder to create.
        if (destinazione.has_parent_path())
            std::filesystem::create_directories(destinazione.parent_path());
        // A run that was interrupted may have left its temporary file behind. Opening it again
        // would make the first CREATE TABLE that already took effect fail.
        std::filesystem::remove(provvisorio);
        {
            // The inner block closes the database before the rename: the file must be complete and
            // no longer held, as some systems refuse to move an open file.
            SQLite::Database db(provvisorio.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            // With this mode the journal is deleted at each commit, so the finished database is a
            // single file and can be moved alone.
            db.exec("PRAGMA journal_mode=DELETE");
            ScriviTabelle(db, tabelle);
        }
        // The rename replaces the previous file in one step.
        std::filesystem::rename(provvisorio, destinazione);
    } catch (const std::exception &e) {
        // The form taking an error code does not throw, so a failed removal, or a file that was
        // never created, cannot hide the original error or change the exit status.
        std::filesystem::remove(provvisorio, ec);
        std::filesystem::path giornale = provvisorio;
        // SQLite names its rollback journal after the database file with this suffix; a failed
        // write may leave one beside the temporary file.
        giornale += "-journal";
        std::filesystem::remove(giornale, ec);
        std::fprintf(stderr, "GeneraTabelle: %s\n", e.what());
        return 1;
    }
    return 0;
}
