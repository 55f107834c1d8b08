/*
 * Builds the documentation of the database structures in two forms: an HTML page per table and
 * rows of StrutturaTabelle in the project database. CreaNoteTecniche drives a run: it sets the
 * page folder, deletes the old pages, opens the database and calls the structure definitions. The
 * functions share one static Stato, so order matters: the database name is set before a table, the
 * table before its fields, and IniziaPagina comes before AggiungiCampo and ScriviPagina. The rows
 * stay in one open transaction that ChiudiNoteTecniche commits or drops, while pages go to disk as
 * they are finished.
 */
#include "database/tqNoteTecniche.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/TipiCampo.h"
#include "common/tqSistema.h"
#include "database/mStruttureMDB.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <memory>

namespace tqNoteTecniche {

namespace {

// Stands in for empty texts; html() turns it into "&#8230;" on the page.
const QString Ellissi = QStringLiteral("\u2026");
const QString AcapoPagina = QStringLiteral("\r\n");

// What a run remembers between calls. tabellaPagina belongs to the HTML page and
// tabellaDocumentata to the rows, and different functions set them.
struct Stato
{
    // Members are destroyed in reverse order, so the transaction goes before the connection it
    // refers to; swapping these two lines would let the rollback run on a closed database.
    std::unique_ptr<SQLite::Database> progetto;
    std::unique_ptr<SQLite::Transaction> transazione;
    // Empty until ImpostaCartella is called; ScriviPagina then drops the page instead of writing
    // it.
    QString cartella;
    QString pagina;
    QString tabellaPagina;
    QString databaseDocumentato;
    QString tabellaDocumentata;
};

Stato &stato()
{
    static Stato s;
    return s;
}

SQLite::Database &progetto(const char *origine)
{
    // Null outside the span between ApriNoteTecniche and ChiudiNoteTecniche; the name of the
    // calling function goes into the Errore.
    if (!stato().progetto)
        throw Errore(91, QStringLiteral("Il database di progetto non è aperto"), QString::fromLatin1(origine));
    return *stato().progetto;
}

// Adds one row to StrutturaTabelle. The lists run in parallel, value i going into column i, so
// they need the same length; columns left out, such as Tabella in a database row, stay NULL.
void inserisci(const char *origine, const QStringList &colonne, const QStringList &valori)
{
    try {
        // Two columns give "(ChiaveStruttura, MDB) VALUES (?, ?)". Column names are literals of
        // this file and go into the SQL text, while values are bound, so quotes in a note need no
        // escaping.
        QStringList segnaposti;
        for (int i = 0; i < colonne.size(); ++i)
            segnaposti << QStringLiteral("?");
        SQLite::Statement ins(progetto(origine),
                              QStringLiteral("INSERT INTO StrutturaTabelle (%1) VALUES (%2)")
                                  .arg(colonne.join(QStringLiteral(", ")), segnaposti.join(QStringLiteral(", ")))
                                  .toStdString());
        // SQLite counts parameters from 1. An empty QString is stored as an empty text, not as
        // NULL.
        for (int i = 0; i < valori.size(); ++i)
            ins.bind(i + 1, valori.at(i).toStdString());
        ins.exec();
    } catch (const SQLite::Exception &e) {
        throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Errore del database: ") + CauseErrori::Eccezione(e),
                     QString::fromLatin1(origine));
    }
}

// Text for the page: mark-up characters escaped and every character outside
// ASCII written as a character reference, so the page reads the same in any
// code page.
QString html(const QString &testo)
{
    QString r;
    r.reserve(testo.size());
    // Walks UTF-16 units: "à" becomes "&#224;", and a surrogate pair is joined into one code point
    // first.
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        switch (c.unicode()) {
        case '&':
            r += QStringLiteral("&amp;");
            break;
        case '<':
            r += QStringLiteral("&lt;");
            break;
        case '>':
            r += QStringLiteral("&gt;");
            break;
        case '"':
            r += QStringLiteral("&quot;");
            break;
        default:
            if (c.unicode() < 0x80) {
                r += c;
            } else if (c.isHighSurrogate() && i + 1 < testo.size() && testo.at(i + 1).isLowSurrogate()) {
                // U+1F600, held as D83D DE00, gives "&#128512;". The extra step of i skips the low
                // half, which would otherwise be written a second time.
                r += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, testo.at(i + 1)));
                ++i;
            } else {
                r += QStringLiteral("&#%1;").arg(c.unicode());
            }
        }
    }
    return r;
}

// The notes keep their "<BR>" line separators.
QString htmlNote(const QString &note)
{
    // Runs after the escaping, so it looks for the escaped form: "a<br>b" becomes "a&lt;br&gt;b"
    // and then "a<BR>b". A note that already holds "&lt;BR&gt;" as text has its "&" escaped and
    // does not match.
    static const QRegularExpression acapo(QStringLiteral("&lt;BR&gt;"), QRegularExpression::CaseInsensitiveOption);
    return html(note).replace(acapo, QStringLiteral("<BR>"));
}

} // namespace

QString FileProgetto()
{
    return tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma) + QStringLiteral("Progetto") +
           QStringLiteral("Velmorasti") + QStringLiteral(".db");
}

bool ApriNoteTecniche()
{
    Stato &s = stato();
    // A run left open is rolled back first, so its transaction does not hold the file that is
    // about to be opened again.
    ChiudiNoteTecniche(false);
    const QString file = FileProgetto();
    // A missing file raises nothing: the function returns false and creates no database.
    if (!QFile::exists(file))
        return false;
    try {
        // The last argument is the busy timeout: SQLite waits up to 10000 ms for a lock before it
        // fails.
        auto db = std::make_unique<SQLite::Database>(file.toStdString(), SQLite::OPEN_READWRITE, 10000);
        // Begins before the DROP because schema changes are transactional in SQLite: if the run is
        // dropped later, the former StrutturaTabelle comes back with its rows.
        auto transazione = std::make_unique<SQLite::Transaction>(*db);
        db->exec("DROP TABLE IF EXISTS StrutturaTabelle");
        auto testo = [](int tipo, int dimensione = 0) {
            QString d = TipiCampo::DichiarazioneTipo(tipo, dimensione);
            if (tipo == TipiCampo::Text || tipo == TipiCampo::Memo)
                d += QStringLiteral(" COLLATE NOCASE");
            return d;
        };
        db->exec(QStringLiteral("CREATE TABLE StrutturaTabelle (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "ChiaveStruttura %1, MDB %2, Tabella %3, Campo %3, Descrizione %4, Formato %5, "
                                "ExCampo %5, Commento %4)")
                     .arg(testo(TipiCampo::Text, 100), testo(TipiCampo::Text, 30), testo(TipiCampo::Text, 50),
                          testo(TipiCampo::Memo), testo(TipiCampo::Text, 10))
                     .toStdString());
        // Handed over only when the table exists. Until then the locals own both objects, and an
        // exception destroys the transaction before the database.
        s.transazione = std::move(transazione);
        s.progetto = std::move(db);
    } catch (const SQLite::Exception &) {
        s.transazione.reset();
        s.progetto.reset();
        return false;
    }
    return true;
}

// May be called with nothing open, which ApriNoteTecniche and the error paths of CreaNoteTecniche
// rely on.
void ChiudiNoteTecniche(bool conferma)
{
    Stato &s = stato();
    if (s.transazione && conferma) {
        try {
            s.transazione->commit();
        } catch (const SQLite::Exception &e) {
            // Both are released before raising, so a failed commit leaves no open connection and
            // this function can be called again with false.
            s.transazione.reset();
            s.progetto.reset();
            throw Errore(CodiciErrore::ErroreDatabase,
                         QStringLiteral("Errore del database: ") + CauseErrori::Eccezione(e),
                         QStringLiteral("ChiudiNoteTecniche"));
        }
    }
    s.transazione.reset(); // rolls back when not committed
    s.progetto.reset();
    s.databaseDocumentato.clear();
    s.tabellaDocumentata.clear();
}

void ScriviNotaDatabase(const QString &nomeDatabase)
{
    stato().databaseDocumentato = nomeDatabase;
    inserisci("ScriviNotaDatabase", {QStringLiteral("ChiaveStruttura"), QStringLiteral("MDB")},
              {nomeDatabase, nomeDatabase});
}

void ScriviNotaTabella(const QString &nomeTabella)
{
    Stato &s = stato();
    // Kept for the field rows that follow. With database "Catalogo" and table "Articoli" the key
    // is "Catalogo__Articoli".
    s.tabellaDocumentata = nomeTabella;
    inserisci("ScriviNotaTabella",
              {QStringLiteral("ChiaveStruttura"), QStringLiteral("MDB"), QStringLiteral("Tabella")},
              {s.databaseDocumentato + QStringLiteral("__") + nomeTabella, s.databaseDocumentato, nomeTabella});
}

void ScriviNotaCampo(const QString &campo, const QString &descrizione, const QString &formato,
                     const QString &nomePrecedente, const QString &note)
{
    const Stato &s = stato();
    // The key gets a third part, as in "Catalogo__Articoli__Codice", from the names set by the two
    // functions above. An empty previous name is stored as one blank.
    inserisci("ScriviNotaCampo",
              {QStringLiteral("ChiaveStruttura"), QStringLiteral("MDB"), QStringLiteral("Tabella"),
               QStringLiteral("Campo"), QStringLiteral("Descrizione"), QStringLiteral("Formato"),
               QStringLiteral("ExCampo"), QStringLiteral("Commento")},
              {s.databaseDocumentato + QStringLiteral("__") + s.tabellaDocumentata + QStringLiteral("__") + campo,
               s.databaseDocumentato, s.tabellaDocumentata, campo, descrizione, formato,
               nomePrecedente.isEmpty() ? QStringLiteral(" ") : nomePrecedente, note});
}

void ImpostaCartella(const QString &cartella)
{
    QString c = cartella;
    // ScriviPagina appends the file name directly to the folder, so the slash must be there. An
    // empty argument becomes "/".
    if (!c.endsWith(QLatin1Char('/')))
        c += QLatin1Char('/');
    stato().cartella = c;
}

QString Cartella()
{
    return stato().cartella;
}

QString EtichettaTipo(int tipo)
{
    switch (tipo) {
    case mStruttureMDB::dbBoolean:
        return QStringLiteral("Boolean");
    case mStruttureMDB::dbByte:
        return QStringLiteral("Byte");
    case mStruttureMDB::dbInteger:
        return QStringLiteral("Integer");
    case mStruttureMDB::dbLong:
        return QStringLiteral("Long");
    case mStruttureMDB::dbCurrency:
        return QStringLiteral("Currency");
    case mStruttureMDB::dbSingle:
        return QStringLiteral("Single");
    case mStruttureMDB::dbDouble:
        return QStringLiteral("Double");
    case mStruttureMDB::dbDate:
        return QStringLiteral("Date");
    case mStruttureMDB::dbBinary:
        return QStringLiteral("Binary");
    case mStruttureMDB::dbText:
        return QStringLiteral("Text");
    case mStruttureMDB::dbLongBinary:
        return QStringLiteral("LongBinary");
    case mStruttureMDB::dbMemo:
        return QStringLiteral("Memo");
    default:
        // A code without a label gives an empty text, and Formato then starts with its blank, as
        // in " 50".
        return QString();
    }
}

QString Formato(int tipo, int dimensione)
{
    return EtichettaTipo(tipo) + QLatin1Char(' ') + (dimensione != 0 ? QString::number(dimensione) : QString());
}

// Starts a page and discards one that was begun but not written. It does not touch
// tabellaDocumentata, so ScriviNotaTabella has to be called as well before fields are added.
void IniziaPagina(const QString &nomeTabella)
{
    Stato &s = stato();
    s.tabellaPagina = nomeTabella;
    const QString &a = AcapoPagina;
    s.pagina = QStringLiteral("<html>") + a + QStringLiteral("<head>") + a +
               QStringLiteral("<title>Struttura database Dolvenstra</title>") + a + QStringLiteral("</head>") + a +
               QStringLiteral("<body>") + a;
    s.pagina += QStringLiteral("<p align='center'><b>TABELLA: ") + html(nomeTabella) + QStringLiteral("</b></p>") +
                QStringLiteral("<table border='1' width='100%' cellspacing='0'>") + a;
    // AggiungiCampo repeats these five widths in the same order; together they make 100%.
    s.pagina += QStringLiteral("  <tr>") + a +
                QStringLiteral("    <td width='5%' bgcolor='#C0C0C0' align='center'>Nome campo</td>") + a +
                QStringLiteral("    <td width='45%' bgcolor='#C0C0C0' align='center'>Descrizione</td>") + a +
                QStringLiteral("    <td width='5%' bgcolor='#C0C0C0' align='center'>Formato</td>") + a +
                QStringLiteral("    <td width='5%' bgcolor='#C0C0C0' align='center'>ExNome</td>") + a +
                QStringLiteral("    <td width='40%' bgcolor='#C0C0C0' align='center'>Note aggiuntive</td>") + a +
                QStringLiteral("  </tr>") + a;
}

void AggiungiCampo(const QString &campo, const QString &descrizione, int tipo, int dimensione,
                   const QString &nomePrecedente, const QString &note)
{
    Stato &s = stato();
    const QString &a = AcapoPagina;
    // Empty values become the ellipsis here, and d and n go in that form to both the page and the
    // row.
    const QString d = descrizione.isEmpty() ? Ellissi : descrizione;
    const QString n = note.isEmpty() ? Ellissi : note;
    const QString ex = nomePrecedente.isEmpty() ? Ellissi : nomePrecedente;
    const QString formato = Formato(tipo, dimensione);
    s.pagina += QStringLiteral("  <tr>") + a + QStringLiteral("    <td width='5%'>") + html(campo) +
                QStringLiteral("</td>") + a + QStringLiteral("    <td width='45%'>") + html(d) +
                QStringLiteral("</td>") + a + QStringLiteral("    <td width='5%' align='center'>") + html(formato) +
                QStringLiteral("</td>") + a + QStringLiteral("    <td width='5%' align='center'>") + html(ex) +
                QStringLiteral("</td>") + a + QStringLiteral("    <td width='40%'") +
                (n == Ellissi ? QStringLiteral(" align='center'") : QString()) + QLatin1Char('>') + htmlNote(n) +
                QStringLiteral("</td>") + a + QStringLiteral("  </tr>");
    // The page takes its table from IniziaPagina, this row from ScriviNotaTabella. If the insert
    // raises, the page text already holds the field but is not yet on disk.
    ScriviNotaCampo(campo, d, formato, QStringLiteral(" "), n);
}

void ScriviPagina()
{
    Stato &s = stato();
    const QString &a = AcapoPagina;
    s.pagina += QStringLiteral("</table>") + a + QStringLiteral("</body>") + a + QStringLiteral("</html>") + a;
    // Copied and cleared before the checks, so an early return leaves nothing behind for the next
    // table.
    const QString testo = s.pagina;
    const QString tabella = s.tabellaPagina;
    s.pagina.clear();
    s.tabellaPagina.clear();
    if (s.cartella.isEmpty() || tabella.isEmpty())
        return;
    QDir().mkpath(s.cartella);
    if (!QDir(s.cartella).exists())
        return;
    // The leading "__" is what CreaNoteTecniche looks for when it deletes old pages: table
    // "Articoli" gives "__Articoli.HTM".
    const QString file = s.cartella + QStringLiteral("__") + tabella + QStringLiteral(".HTM");
    QFile::remove(file);
    QFile f(file);
    // toLatin1 loses nothing, because html() leaves only ASCII and the fixed parts are ASCII too.
    // Without QIODevice::Text the CR LF pairs reach the disk unchanged.
    if (f.open(QIODevice::WriteOnly))
        f.write(testo.toLatin1());
}

} // namespace tqNoteTecniche

namespace mStruttureMDB {

bool CreaNoteTecniche(const QString &cartella)
{
    // Must be off again when the function ends, since the structure functions called below also
    // serve to build databases; each return and the rethrow see to that.
    ImpostaModalitaDocumentazione(true);
    tqNoteTecniche::ImpostaCartella(cartella);
    const QString cartellaPagine = tqNoteTecniche::Cartella();

    // The pages of tables that no longer exist disappear with the others
    // (matched without regard to letter case).
    QDir pagine(cartellaPagine);
    // Done before the database is opened, so a failed run does not bring the old pages back.
    for (const QString &pagina : pagine.entryList({QStringLiteral("__*.htm")}, QDir::Files))
        pagine.remove(pagina);

    if (!tqNoteTecniche::ApriNoteTecniche()) {
        ImpostaModalitaDocumentazione(false);
        tqSistema::Messaggio(QStringLiteral("Impossibile aprire il file ") + tqNoteTecniche::FileProgetto() +
                                 QLatin1Char('\n') +
                                 QStringLiteral("La documentazione delle strutture non è stata creata."),
                             tqSistema::vbCritical, QStringLiteral("Errore"), 0, 0);
        return false;
    }
    try {
        StrutturaCatalogoDitte();
        (void)StrutturaAzienda(QString(), QStringLiteral("Velmorasti"), true);
        (void)StrutturaCatalogoDocumenti(QStringLiteral("Catalogo"));
        StrutturaGestioneSDI(QString());
        StrutturaGestioneFE();
        // Inside the try, so that a failed commit is reported like the other errors.
        tqNoteTecniche::ChiudiNoteTecniche(true);
    } catch (const Errore &e) {
        // Drops the rows of the run, while pages already written stay in the folder.
        tqNoteTecniche::ChiudiNoteTecniche(false);
        ImpostaModalitaDocumentazione(false);
        tqSistema::Messaggio(QStringLiteral("Errore nella creazione della documentazione delle strutture:\n\n") +
                                 e.Descrizione(),
                             tqSistema::vbCritical, QStringLiteral("Errore"), 0, 0);
        return false;
    } catch (...) {
        // Exceptions of other kinds get the same clean-up but no message, and go on to the caller.
        tqNoteTecniche::ChiudiNoteTecniche(false);
        ImpostaModalitaDocumentazione(false);
        throw;
    }
    ImpostaModalitaDocumentazione(false);
    return true;
}

} // namespace mStruttureMDB
