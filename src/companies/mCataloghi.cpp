/*
 * Keeps the ElencoAziende rows in step with the company folders on disk. A rebuild empties the
 * table, walks the folders in name order, opens each accepted one under the single company
 * connection, copies a few DatiStudio fields into a new row and closes it before the next. The
 * rebuild and the installable conversion run inside the same frame, which opens the shared
 * connections first and closes them on success and on failure. Problems with single folders are
 * collected as notices and do not stop the walk.
 */
#include "companies/mCataloghi.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/frmAttesa.h"
#include "common/tqGestioneTabelle.h"
#include "database/CatalogoAziende.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "shell/Avvio.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>

namespace mCataloghi {

namespace tg = tqGestioneTabelle;

namespace {

// The installed conversion, empty until one is set. Being a static inside a function it is built
// at the first call, so it can be used even while other global objects are still being
// initialised.
ConversioneArchivi &conversione()
{
    static ConversioneArchivi c;
    return c;
}

// The cast gives null when the program runs on a plain QCoreApplication, where no widget may be
// created; the wait window is skipped then.
bool applicazioneGrafica()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void attesa(const QString &testo)
{
    if (applicazioneGrafica())
        frmAttesa::Istanza()->Msg(testo, false, 2);
}

// The frame shared by the rebuild and the conversion.
void cornice(const QString &testoAttesa, const std::function<void()> &lavoro, bool lAttesa)
{
    // The structure is brought up to date before the shared connections are opened on it.
    mStruttureMDB::StrutturaCatalogoDitte();
    (void)MainModulo::ApriArchiviComuni();
    if (lAttesa)
        attesa(testoAttesa);
    // Whatever lavoro throws, the wait window and the connections are closed before the exception
    // goes on, so the caller finds the same state as after a success.
    try {
        lavoro();
    } catch (...) {
        if (lAttesa && applicazioneGrafica())
            frmAttesa::Scarica();
        MainModulo::ChiudiArchiviComuni(false, true);
        throw;
    }
    if (lAttesa && applicazioneGrafica())
        frmAttesa::Scarica();
    MainModulo::ChiudiArchiviComuni(false, true);
}

// The company of a folder, opened under the company connection; false when
// its structure or its database could not be had.
bool apriAzienda(const QString &codice)
{
    // An exception counts as a plain failure here, so that one broken company becomes a notice of
    // the rebuild instead of ending it.
    try {
        if (!mStruttureMDB::StrutturaAzienda(codice, mDittaInLinea::NomeDatabaseAzienda, true))
            return false;
        return tg::ApriDatabase(tg::PercorsoAzienda, mDittaInLinea::NomeDatabaseAzienda,
                                mDittaInLinea::ConnessioneAzienda, QString(), false, false, false);
    } catch (const std::exception &) {
        return false;
    }
}

// Adds the row of the company open under the company connection, when its
// DatiStudio has one; a table that cannot be read leaves it out silently.
void aggiungiAziendaAperta(tg::Connessione &catalogo, const QString &codice)
{
    // The values are read into locals so that the insert stands outside the try: an unreadable
    // DatiStudio is passed over, while a row that cannot be written still reaches the caller as an
    // exception.
    QString nome;
    bool delega = false;
    bool attiva = false;
    try {
        tg::Recordset rs(
            tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
            QStringLiteral("SELECT Denominazione, DelegaCatalogo, AttivaFatturaPACatalogo FROM DatiStudio"), {},
            tg::adOpenStatic, tg::adLockReadOnly);
        if (rs.Eof())
            return;
        nome = rs[QStringLiteral("Denominazione")].Testo();
        delega = rs[QStringLiteral("DelegaCatalogo")].Booleano();
        attiva = rs[QStringLiteral("AttivaFatturaPACatalogo")].Booleano();
    } catch (const std::exception &) {
        return;
    }
    AggiungiRiga(catalogo, codice, nome, delega, attiva);
}

// The folder's name as a code: the name in capitals, the folder renamed so
// when it was not. Empty when the folder must be left out (told to the user).
QString codiceCartella(const QString &cartellaDitte, const QString &nome, QList<Avviso> &avvisi)
{
    // For example "rossi" gives "ROSSI" and the folder is renamed to match, while "ROSSI" is
    // returned at once and the disk is not touched.
    const QString codice = nome.toUpper();
    if (codice == nome)
        return codice;
    const QFileInfo info(cartellaDitte + nome);
    if (!info.isDir() || info.isSymLink())
        return codice; // a file: its opening fails and says so
    // exists() follows links and reports false for one whose target is missing; isSymLink()
    // catches that case, so a name held by a broken link also counts as taken.
    if (QFileInfo::exists(cartellaDitte + codice) || QFileInfo(cartellaDitte + codice).isSymLink()) {
        avvisi.append({QStringLiteral("La cartella '") + nome +
                       QStringLiteral("' non è stata aggiunta al catalogo: esiste già la cartella '") + codice +
                       QStringLiteral("'.")});
        return QString();
    }
    if (!QDir(cartellaDitte).rename(nome, codice)) {
        avvisi.append({QStringLiteral("La cartella '") + nome + QStringLiteral("' non è stata aggiunta al catalogo: ") +
                       QStringLiteral("impossibile rinominarla in '") + codice + QStringLiteral("'.")});
        return QString();
    }
    return codice;
}

} // namespace

// ---- Rows ----------------------------------------------------------------------

void AggiungiRiga(tg::Connessione &catalogo, const QString &cCodice, const QString &cDescrizione, bool lDelega,
                  bool lAttivaFatturaPA)
{
    // The key is computed from cDescrizione before any cut, so two long names that differ only
    // after the stored part can still have different keys.
    catalogo.Esegui(QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave, Delega, AttivaFatturaPA) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {cCodice, cDescrizione.left(CatalogoAziende::LunghezzaDescrizione),
                     CatalogoAziende::Chiave(cDescrizione), lDelega, lAttivaFatturaPA});
}

int EliminaRiga(tg::Connessione &catalogo, const QString &cCodice)
{
    return catalogo.Esegui(QStringLiteral("DELETE FROM ElencoAziende WHERE Codice = ?"), {cCodice});
}

bool Descrizione(tg::Connessione &catalogo, const QString &cCodice, QString &cDescrizione)
{
    // COALESCE turns a Null name into an empty text, so a null result can only mean that no row
    // has this code. cDescrizione is then left as the caller set it.
    const QVariant v = catalogo.Valore(
        QStringLiteral("SELECT COALESCE(Descrizione, '') FROM ElencoAziende WHERE Codice = ?"), {cCodice});
    if (!v.isValid() || v.isNull())
        return false;
    cDescrizione = v.toString();
    return true;
}

// ---- Rebuild --------------------------------------------------------------------

void AggiornaArchiviComuni()
{
    mStruttureMDB::StrutturaCatalogoDitte();
    (void)MainModulo::ApriArchiviComuni();
    // Unlike the frame of the rebuild, this passes false as the second argument too.
    MainModulo::ChiudiArchiviComuni(false, false);
}

QList<Avviso> RicostruisciCatalogo(bool lAttesa)
{
    QList<Avviso> avvisi;
    // The work returns nothing to the frame, so the notices come out through the captured
    // reference. If the work throws, they are lost with the exception.
    cornice(
        QStringLiteral("Attendere prego, creazione elenchi in corso..."),
        [&avvisi] { avvisi = RicostruisciElencoAziende(); }, lAttesa);
    return avvisi;
}

QList<Avviso> RicostruisciElencoAziende()
{
    QList<Avviso> avvisi;
    // The catalogue connection must already be open here: the frame does that for
    // RicostruisciCatalogo, a direct caller has to do it.
    tg::Connessione &catalogo = tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo);
    try {
        catalogo.Esegui(QStringLiteral("DELETE FROM ElencoAziende"));
    } catch (const std::exception &) {
        // The rows are then added to what is there.
    }

    // The list of names is complete before the loop starts, so the renames made along the way
    // neither repeat nor skip an entry. Plain files are listed too and end in the notice of a
    // failed opening.
    const QString cartellaDitte = tg::Percorso(tg::PercorsoDitte);
    const QStringList nomi =
        QDir(cartellaDitte)
            .entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &nome : nomi) {
        // Lets the windows repaint during a long walk; other pending events are handled here as
        // well.
        QCoreApplication::processEvents();
        // Never companies: hidden folders, the copies kept by a delete or a
        // restore, and the folders a restore builds before it swaps them in.
        if (nome.startsWith(QLatin1Char('.')) || nome.right(4).toUpper() == QLatin1String(".BAK") ||
            nome.startsWith(QLatin1String("__")))
            continue;
        // Tested before codiceCartella, so a folder with too long a name is reported without being
        // renamed.
        if (nome.size() > CatalogoAziende::LunghezzaCodice) {
            avvisi.append({QStringLiteral("La cartella '") + nome +
                           QStringLiteral("' non è stata aggiunta al catalogo: la sigla di un'azienda non può "
                                          "superare i %1 caratteri.")
                               .arg(CatalogoAziende::LunghezzaCodice)});
            continue;
        }
        const QString codice = codiceCartella(cartellaDitte, nome, avvisi);
        // The notice has already been added by codiceCartella.
        if (codice.isEmpty())
            continue;
        attesa(QStringLiteral("Attendere prego, aggiunta azienda ") + codice + QStringLiteral(" in corso..."));

        // A company that opens but has no DatiStudio row, or an unreadable one, gets neither a
        // catalogue row nor a notice.
        if (apriAzienda(codice))
            aggiungiAziendaAperta(catalogo, codice);
        else
            avvisi.append({QStringLiteral("Errore nell'apertura dell'azienda con codice '") + codice +
                               QStringLiteral("'; l'azienda non verrà aggiunto al catalogo!"),
                           true});
        // The next folder is opened under this same connection name, so it has to be free by then.
        // It is tested first because a failed opening may have left nothing to close.
        if (tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda))
            tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda, false);
    }
    return avvisi;
}

// ---- Earlier product's folders ------------------------------------------------------

ConversioneArchivi ImpostaConversioneArchivi(ConversioneArchivi nuova)
{
    // The old function is moved out before the new one takes its place, so a caller can put it
    // back later.
    ConversioneArchivi precedente = std::move(conversione());
    conversione() = std::move(nuova);
    return precedente;
}

bool ConversioneDisponibile()
{
    return bool(conversione());
}

QList<Avviso> ImportaArchiviPrecedenti(bool lAttesa)
{
    // Refused before the frame starts, so no structure, connection or window has been touched yet.
    if (!ConversioneDisponibile())
        throw Errore(CodiciErrore::ArgomentoNonValido, MessaggioConversioneNonDisponibile);
    // A copy is run, so the function stays alive until it ends even if another one is installed
    // meanwhile.
    const ConversioneArchivi lavoro = conversione();
    QList<Avviso> avvisi;
    cornice(
        QStringLiteral("Attendere prego, importazione da Dolvenstra in corso..."),
        [&avvisi, &lavoro] { avvisi = lavoro(); }, lAttesa);
    return avvisi;
}

} // namespace mCataloghi
