// The lookup (F4) list windows, offscreen, over their shipped side-menu
// pages: each opens on its database (a company database built by the schema
// engine, the shipped Tabelle.db, the documents catalogue) with its caption,
// columns, search options and description panel; the session values they
// write; the connection of the documents catalogue; the registration; and
// the lookup run through the frame's Ricerca.
#include "support/MessaggiScriptati.h"

#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "database/mStruttureMDB.h"
#include "framework/ElenchiRicerca.h"
#include "framework/FinestraElencoF4.h"
#include "framework/FinestreF4.h"
#include "framework/PaginaMenu.h"
#include "framework/PannelloHtml.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqModelloElenco.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace tst_ricerche {

using namespace tqGestioneTabelle;

namespace {

// Serves twice: each Installazione copies this file for the windows to read, and righeTabelle
// counts rows in it to get the expected sizes. The two agree as long as a case does not write to
// its own copy.
const QString TabelleSpedite = QStringLiteral(VELMORASTI_BINARY_DIR "/bin/Tabelle.db");

// The program folder (Menu pages and Tabelle.db), the company's database and
// the documents catalogue of one case, in its own temporary folder.
class Installazione
{
public:
    // Builds the company database and the catalogue the cases copy.
    static void preparaModello(const QString &cartella)
    {
        // Percorso with a value sets the path and hands back the one in force before, which is
        // kept for the end of the method. The company path is only read here, but it is put back
        // as well, so a change made to it while the archives are built does not last.
        const QString s11 = Percorso(PercorsoDitte, cartella + QStringLiteral("/DIT/"));
        const QString s12 = Percorso(PercorsoAzienda);
        const QString s8 = Percorso(PercorsoDocumenti, cartella + QStringLiteral("/DOC/"));
        // The documents folder is made by hand before the catalogue is built in it. The company's
        // own folder, DIT/0001, is not made here, yet the constructor copies Velmorasti.db from
        // it, so it has to come from StrutturaAzienda.
        QDir().mkpath(cartella + QStringLiteral("/DOC"));
        // The two builds run in this order, and the catalogue is not tried if the company database
        // fails. qFatal ends the whole program, since no case could run without both archives.
        if (!mStruttureMDB::StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), false) ||
            !mStruttureMDB::StrutturaCatalogoDocumenti(QStringLiteral("Catalogo")))
            qFatal("archivi di prova non creati");
        // The earlier paths go back in force, so the model folder is not taken for the program's
        // own. A path that was empty comes back as "/" and not as an empty string.
        Percorso(PercorsoDitte, s11.isEmpty() ? QStringLiteral("/") : s11);
        Percorso(PercorsoAzienda, s12.isEmpty() ? QStringLiteral("/") : s12);
        Percorso(PercorsoDocumenti, s8.isEmpty() ? QStringLiteral("/") : s8);
    }

    // Gives the case its own copy of the model, so that rows it adds or deletes never reach the
    // model or another case. preparaModello must have run on the same folder first. The steps go
    // from paths to folders, then files, then connections, each needing the one before.
    explicit Installazione(const QString &modello)
    {
        const QString qui = m_dir.path() + QLatin1Char('/');
        // The elements of a braced list are evaluated from left to right, so the paths switch in
        // this order and the earlier ones are stored as program, company, documents. The
        // destructor's slot array must list them in the same order.
        m_precedenti = {Percorso(PercorsoProgramma, qui), Percorso(PercorsoAzienda, qui + QStringLiteral("DIT/0001/")),
                        Percorso(PercorsoDocumenti, qui + QStringLiteral("DOC/"))};
        // QFile::copy does not create missing folders, so the three target folders have to exist
        // before the copies below.
        QDir().mkpath(qui + QStringLiteral("Menu"));
        QDir().mkpath(qui + QStringLiteral("DIT/0001"));
        QDir().mkpath(qui + QStringLiteral("DOC"));
        const QDir menu(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu"));
        // entryList returns bare file names, without the folder, so the same name serves for both
        // the source and the target path.
        for (const QString &f : menu.entryList({QStringLiteral("*.HTM")}, QDir::Files))
            QFile::copy(menu.filePath(f), qui + QStringLiteral("Menu/") + f);
        QFile::copy(TabelleSpedite, qui + QStringLiteral("Tabelle.db"));
        QFile::copy(modello + QStringLiteral("/DIT/0001/Velmorasti.db"),
                    qui + QStringLiteral("DIT/0001/Velmorasti.db"));
        QFile::copy(modello + QStringLiteral("/DOC/Catalogo.db"), qui + QStringLiteral("DOC/Catalogo.db"));
        // Opened only now that the copied files are in place. Through these two connections
        // datiDiProva fills the databases and a case can change the data behind a window's back.
        azienda = Connessione::Apri(qui + QStringLiteral("DIT/0001/Velmorasti.db"));
        documenti = Connessione::Apri(qui + QStringLiteral("DOC/Catalogo.db"));
    }
    // The order matters. Connections are released first, then the paths are restored, and m_dir
    // removes the folder only after this body has ended. Without the explicit resets the two
    // connections, declared before m_dir, would outlive the folder, and an open file can keep it
    // from being removed on Windows.
    ~Installazione()
    {
        azienda.reset();
        documenti.reset();
        // Closes the connections still open by name, whoever opened them. One left over would
        // carry into the next case while pointing at a database in a removed folder.
        for (const QString &c : NomiConnessioniAperte())
            ChiudiDatabase(c);
        // Same order as the values stored in m_precedenti: the loop pairs the two by position.
        const int slot[] = {PercorsoProgramma, PercorsoAzienda, PercorsoDocumenti};
        for (int i = 0; i < 3; ++i)
            Percorso(slot[i], m_precedenti[i].isEmpty() ? QStringLiteral("/") : m_precedenti[i]);
    }

    // The sample data of the company and of the catalogue.
    void datiDiProva()
    {
        // Adds a client and returns its row id, which is not its Codice. The seats below refer to
        // the client by row id, while subscriptions, invoices and cases refer to it by Codice,
        // such as 12 or 40.
        const auto cliente = [this](int codice, const QString &nome, const QString &piva, int fe,
                                    const QString &email) {
            azienda->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, PartitaIva, "
                                           "FEModalita, Email) VALUES (?,?,?,?,?,?)"),
                            {codice, nome, tqGestioneStringhe::NormalizzaTesto(nome, true), piva, fe, email});
            // SQLite keeps the last row id for each connection, so it must be asked on the same
            // connection and before another insert.
            return azienda->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
        };
        // The three clients differ so that the filtered lists have something to leave out. Bianchi
        // has no email, so the email list expects two rows out of three. Each client also has a
        // different FEModalita, which goes with the invoice list expecting two of the three
        // invoices.
        const int rossi = cliente(12, QStringLiteral("Rossi Mario"), QString(), 0, QStringLiteral("mario@rossi.it"));
        cliente(15, QStringLiteral("Bianchi & Figli srl"), QStringLiteral("01234567897"), 3, QString());
        cliente(40, QStringLiteral("Comune di Forlì"), QStringLiteral("00606620409"), 2,
                QStringLiteral("protocollo@comune.forli.it"));
        const auto sede = [this](int id, const QString &comune, const QString &provincia) {
            azienda->Esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Comune, Provincia) "
                                           "VALUES (?,0,?,?)"),
                            {id, comune, provincia});
        };
        // Ravenna is entered twice on purpose: three seats must give two rows in the list of
        // municipalities, which shows that repeated places are merged.
        sede(rossi, QStringLiteral("Ravenna"), QStringLiteral("RA"));
        sede(rossi, QStringLiteral("Forlì"), QStringLiteral("FC"));
        sede(rossi, QStringLiteral("Ravenna"), QStringLiteral("RA"));
        azienda->Esegui(QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione) VALUES "
                                       "('PAGHE','Elaborazione paghe'),('CONT','Contabilità ordinaria')"));
        // The order of the rows counts. The second subscription gets number 2 and belongs to
        // client 40, which is why the cases look for 2 and expect "Comune di Forlì".
        azienda->Esegui(QStringLiteral("INSERT INTO Abbonamenti (codSiglaProgramma, codRubrica, DataAvviamento) VALUES "
                                       "('PAGHE', 12, '2023-01-01'),('CONT', 40, '2024-03-01')"));
        // Numbers 7 and 9 belong to client 40 and number 8 to client 12. The invoice window is
        // expected to show two of them, and the cases look up number 9.
        azienda->Esegui(
            QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Importo, "
                           "SegnoMovimento, Sezionale) VALUES (40, 7, '2024-02-10', 1220000, 1, 0),"
                           "(12, 8, '2024-02-11', 500000, 1, 0),(40, 9, '2024-03-05', 610000, 1, 0)"));
        // The first subject carries angle brackets and an ampersand so that
        // pannelloVuotoEdEscapato can check that they are escaped. The second is plain text and is
        // the row ogniFinestra looks for.
        azienda->Esegui(QStringLiteral("INSERT INTO Pratiche (codRubrica, DataApertura, Oggetto) VALUES "
                                       "(12, '2024-01-15', 'Ricorso <tributario> & rimborso'),"
                                       "(40, '2024-02-01', 'Convenzione servizi')"));
        documenti->Esegui(QStringLiteral("INSERT INTO CatalogoDocumenti (NumeroOrdine, NomeFile) VALUES "
                                         "(1, 'Lettera di benvenuto.rtf'),(2, 'Sollecito.rtf')"));
    }

    // Public because cases also change data directly, as when the invoices are deleted to get an
    // empty list.
    std::shared_ptr<Connessione> azienda;
    std::shared_ptr<Connessione> documenti;

private:
    // Removes its folder when destroyed, which happens after the destructor's body has released
    // the connections.
    QTemporaryDir m_dir;
    QStringList m_precedenti;
};

// Opens a lookup window (not modal) and waits until its frame has started.
std::unique_ptr<FinestraElencoF4> apri(const QString &nome)
{
    // Null for a name that is not one of the lookup windows, and callers must check for it.
    // Otherwise the caller owns the window, and letting the pointer go closes it together with
    // what it had opened.
    std::unique_ptr<FinestraElencoF4> w(qobject_cast<FinestraElencoF4 *>(NuovaFinestraF4(nome, nullptr)));
    if (!w)
        return nullptr;
    w->show();
    // The frame starts from the event loop, so events are processed until it reports itself ready.
    // After five seconds the window is returned anyway, not started, and it is up to the case to
    // notice, as ogniFinestra does with Inizializzato.
    QElapsedTimer t;
    t.start();
    while (!w->tqExplorerBar1()->Inizializzato() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return w;
}

// Column captions from left to right, as the view shows them.
QStringList intestazioni(const QAbstractItemModel *m)
{
    QStringList r;
    for (int c = 0; c < m->columnCount(); ++c)
        r << m->headerData(c, Qt::Horizontal).toString();
    return r;
}

// The displayed texts of a column in row order, so an index found in the result is also the row
// number in the model.
QStringList colonna(const QAbstractItemModel *m, int c)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, c).data().toString();
    return r;
}

// Both arguments go into the SQL as they are. The table may already bring its own condition, as
// "AswTipologiaDocumento WHERE Tipologia = 1" does, and in that case the second argument must stay
// empty, or the query would have two WHERE words.
int righeTabelle(const QString &tabella, const QString &where = QString())
{
    auto c = Connessione::Apri(TabelleSpedite);
    return c
        ->Valore(QStringLiteral("SELECT COUNT(*) FROM ") + tabella + (where.isEmpty() ? QString() : " WHERE " + where))
        .toInt();
}

// Reads the HTML a window stored for its panel among the session values. It says nothing about
// what is on screen: pannelloMostrato looks at that.
QString pannello(const QString &chiave)
{
    return mDittaInLinea::ValoriSessione(chiave).toString();
}

// What the side menu's description panel shows: its text as read on screen,
// "<nascosto>" when the panel is not visible, "<vuoto>" when it draws nothing.
QString pannelloMostrato(const FinestraElencoF4 &w)
{
    // A missing control, or one that is not a label, counts as hidden, just like a label with no
    // area.
    auto *l = qobject_cast<QLabel *>(w.tqExplorerBar1()->HTMLMenu()->Controllo(QStringLiteral("pnlDescrizione")));
    if (!l || !l->isVisible() || l->width() <= 0 || l->height() <= 0)
        return QStringLiteral("<nascosto>");
    // The label's text alone would not prove that anything can be read, so the label is drawn to
    // an image and searched for a dark pixel, one with a grey level below 128. This takes the
    // panel to have dark text on a light background. The loops stop at the first one found.
    const QImage immagine = l->grab().toImage();
    bool disegnato = false;
    for (int y = 0; y < immagine.height() && !disegnato; ++y)
        for (int x = 0; x < immagine.width() && !disegnato; ++x)
            disegnato = qGray(immagine.pixel(x, y)) < 128;
    if (!disegnato)
        return QStringLiteral("<vuoto>");
    // The HTML is reduced to the text a reader sees. simplified turns the line break after a
    // heading into one space, so "Oggetto:" followed by a new line and the subject reads "Oggetto:
    // Convenzione servizi", the form the expected values use.
    QTextDocument documento;
    documento.setHtml(l->text());
    return documento.toPlainText().simplified();
}

// Runs the lookup window nome through its frame's Ricerca, as the main
// window's entry points do, and presses the frame's OK (or Chiudi) once the
// window has started. Returns the Id chosen; *rimasta tells whether the
// window survived its lookup.
qint32 ricerca(const QString &nome, qint32 opzione, QLineEdit *codice, QLabel *descrizione, bool conferma,
               bool *rimasta = nullptr, QStringList *cercato = nullptr)
{
    // A guarded pointer, because the window deletes itself on closing: it becomes null at that
    // moment, which both the timer below and the final check rely on.
    QPointer<QWidget> w(NuovaFinestraF4(nome, nullptr));
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto *frame = w->findChild<tqExplorerBar *>(QStringLiteral("tqExplorerBar1"));
    QTimer premi;
    premi.setInterval(20);
    // Ricerca does not return until the lookup ends, so the button has to be pressed from a timer
    // that fires while it waits. Capturing locals by reference is fine here because the timer is
    // itself a local and dies with them.
    QObject::connect(&premi, &QTimer::timeout, [&] {
        // The window is tested first: once it is gone, frame points to a deleted object.
        if (!w || !frame->Inizializzato() || !w->isVisible())
            return;
        // Stopped before the click, so that a tick arriving while the click is being handled
        // cannot press the button a second time.
        premi.stop();
        // Taken before the click, as the page and the model may go away with the window. The first
        // entry is the text in the search box, the second the position of the current row.
        if (cercato)
            *cercato << frame->HTMLMenu()->Pagina()->Valore(QStringLiteral("txtRicerca"))
                     << QString::number(frame->ModelloElenco()->Dati()->Posizione());
        (conferma ? frame->ButtonOK() : frame->ButtonANNULLA())->click();
    });
    premi.start();
    // Blocks until the timer has pressed a button. From here on frame must not be used, since the
    // window may have been deleted.
    const qint32 id = frame->Ricerca(opzione, codice, descrizione);
    // Deletion on close is only posted as a deferred event. Sending it now makes the deletion
    // happen before the check; otherwise w would still be set and the window would seem to have
    // survived.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (rimasta)
        *rimasta = !w.isNull();
    return id;
}

} // namespace

// Each case, and each row of a case with data, runs between init and cleanup on a new
// Installazione copied from the one model, so cases do not depend on their order. Session values,
// command rights and developer mode belong to the whole process, so init sets them again each
// time.
class TestRicerche : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ogniFinestra_data();
    void ogniFinestra();
    void registrazione();
    void didascaliaSviluppatore();
    void pannelloSegueLaRiga();
    void pannelloVuotoEdEscapato();
    void valoriDiSessioneScelti();
    void esenzioniFiltrateETutte();
    void catalogoDocumentiChiusoSoloSeAperto();
    void ricercaScriveLaScelta_data();
    void ricercaScriveLaScelta();
    void ricercaChiusaSenzaScelta();
    void ricercaDegliAbbonamentiEDelleFatture();
    void pannelloMostratoNellaRicerca_data();
    void pannelloMostratoNellaRicerca();
    void descrizioneTagliataNelSuggerimento();
    void finestraRidimensionabile();
    void nomiAccentatiInOrdine();

private:
    // Holds the archives built once in initTestCase, and must last as long as the class because
    // each init copies from it.
    QTemporaryDir m_modello;
    std::unique_ptr<Installazione> m_inst;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
};

// A failure here makes Qt Test skip the cases, so a missing table file gives one clear message and
// not a failure in each of them. Building the model once and copying it spares each case the
// building of the archives.
void TestRicerche::initTestCase()
{
    QVERIFY2(QFile::exists(TabelleSpedite), "Tabelle.db non generato: costruire il bersaglio velmorasti_tabelle");
    Installazione::preparaModello(m_modello.path());
}

// The messages are put in place before the installation, so those raised while it is prepared are
// caught too. ValoreSessione with an empty name clears the session values, which
// esenzioniFiltrateETutte also uses to get back to a filter never set.
void TestRicerche::init()
{
    m_messaggi = std::make_unique<MessaggiScriptati>();
    m_inst = std::make_unique<Installazione>(m_modello.path());
    mDittaInLinea::ValoreSessione(QString());
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    ElenchiRicerca::ImpostaModoSviluppatore(false);
}

// Runs after a failed case as well. The windows are locals of the cases, so they are already gone
// when the databases close. The order is the reverse of init: messages are still caught while the
// installation is taken down.
void TestRicerche::cleanup()
{
    m_inst.reset();
    m_messaggi.reset();
}

// One row for each registered window, so a new window needs a row here as well as a new count in
// registrazione. Fixed row counts come from datiDiProva; -1 has the expected count read from the
// table named in the row.
void TestRicerche::ogniFinestra_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QStringList>("colonne");
    QTest::addColumn<int>("opzioni");
    QTest::addColumn<int>("righe"); // -1: as many as the shipped table has
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("codice");      // a row's first column ...
    QTest::addColumn<QString>("descrizione"); // ... and its second

    QTest::newRow("frmTipoCassaF4") << "frmTipoCassaF4"
                                    << "Tipo Cassa" << QStringList{"Sigla", "Descrizione"} << 2 << -1 << "TipoCassa"
                                    << "TC01"
                                    << "Cassa nazionale previdenza e assistenza avvocati e procuratori legali";
    QTest::newRow("frmCausalePagamentoF4")
        << "frmCausalePagamentoF4"
        << "Causale Pagamento Ritenuta d'Acconto" << QStringList{"Causale", "Descrizione"} << 2 << -1
        << "CausalePagamento"
        << "A"
        << "prestazioni di lavoro autonomo rientranti nell'esercizio di arte o professione abituale";
    QTest::newRow("frmRegimeFiscaleF4") << "frmRegimeFiscaleF4"
                                        << "Regime Fiscale" << QStringList{"Sigla", "Descrizione"} << 2 << -1
                                        << "RegimeFiscale"
                                        << "RF01"
                                        << "Regime ordinario";
    QTest::newRow("frmPraticheF4") << "frmPraticheF4"
                                   << "Elenco Pratiche"
                                   << QStringList{"Numero", "Oggetto", "Cliente", "Aperta il", "Chiusa il"} << 3 << 2
                                   << ""
                                   << "2"
                                   << "Convenzione servizi";
    QTest::newRow("frmRubricaF4") << "frmRubricaF4"
                                  << "Rubrica" << QStringList{"Codice", "Ragione sociale", "Partita IVA"} << 3 << 3
                                  << ""
                                  << "15"
                                  << "Bianchi & Figli srl";
    // Two rows from three seats, since Ravenna appears twice. The second column here is the
    // province, so the expected "description" is FC.
    QTest::newRow("frmComuniF4") << "frmComuniF4"
                                 << "Comuni" << QStringList{"Comune", "Provincia"} << 2 << 2 << ""
                                 << "Forlì"
                                 << "FC";
    QTest::newRow("frmAbbonamentiF4") << "frmAbbonamentiF4"
                                      << "Abbonamenti"
                                      << QStringList{"Numero", "Cliente", "Programma", "Descrizione", "Avviato il"} << 3
                                      << 2 << ""
                                      << "2"
                                      << "Comune di Forlì";
    QTest::newRow("frmFatturaF4") << "frmFatturaF4"
                                  << "Fatture Pubblica Amministrazione"
                                  << QStringList{"Numero", "Cliente", "Data", "Importo"} << 3 << 2 << ""
                                  << "9"
                                  << "Comune di Forlì";
    QTest::newRow("frmPrestazioniF4Raggruppamenti")
        << "frmPrestazioniF4Raggruppamenti"
        << "Prestazioni" << QStringList{"Sigla", "Descrizione", "Raggruppamento"} << 2 << 2 << ""
        << "PAGHE"
        << "Elaborazione paghe";
    // Two rows out of three clients: the one without an email address is left out.
    QTest::newRow("frmRubricaEmail") << "frmRubricaEmail"
                                     << "Email Rubrica" << QStringList{"Codice", "Ragione sociale", "Email"} << 3 << 2
                                     << ""
                                     << "12"
                                     << "Rossi Mario";
    QTest::newRow("frmModalitaPagamentoF4")
        << "frmModalitaPagamentoF4"
        << "Modalità di Pagamento" << QStringList{"Sigla", "Descrizione"} << 2 << -1 << "ModalitaPagamento"
        << "MP05"
        << "bonifico";
    // Three search options against two columns: the number of options does not follow from the
    // columns, so each row states it.
    QTest::newRow("frmASWSigleIvaF4") << "frmASWSigleIvaF4"
                                      << "Esenzione Sigle Iva" << QStringList{"Codice", "Descrizione"} << 3 << -1
                                      << "ASWSigleIva"
                                      << "N-1-001"
                                      << "N1 - Escluso art. 15 DPR 633/72";
    // The table text carries its own condition, which must match the kind ogniFinestra stores in
    // the session before opening the window.
    QTest::newRow("frmASWTipologiaDocumentoF4") << "frmASWTipologiaDocumentoF4"
                                                << "Tipologia Documento" << QStringList{"Codice", "Descrizione", "Tipo"}
                                                << 2 << -1 << "AswTipologiaDocumento WHERE Tipologia = 1"
                                                << "TD01"
                                                << "Fattura";
    QTest::newRow("frmNazioniF4") << "frmNazioniF4"
                                  << "Elenco Nazioni" << QStringList{"Sigla", "Descrizione"} << 2 << -1 << "Nazioni"
                                  << "IT"
                                  << "Italia";
    QTest::newRow("frmAltreRitenute") << "frmAltreRitenute"
                                      << "Altre Ritenute" << QStringList{"Sigla", "Descrizione", "Breve"} << 2 << -1
                                      << "TipoAltreRitenute"
                                      << "RT03"
                                      << "Contributo INPS";
    QTest::newRow("frmElencoDocumentiStandardF4")
        << "frmElencoDocumentiStandardF4"
        << "Elenco Documenti Standard" << QStringList{"Numero", "Nome file"} << 2 << 2 << ""
        << "2"
        << "Sollecito.rtf";
}

// Goes through what the windows have in common: start, caption, columns, rows, search options and
// panel. What is particular to one window has its own case further down.
void TestRicerche::ogniFinestra()
{
    QFETCH(QString, nome);
    QFETCH(QString, titolo);
    QFETCH(QStringList, colonne);
    QFETCH(int, opzioni);
    QFETCH(int, righe);
    QFETCH(QString, tabella);
    QFETCH(QString, codice);
    QFETCH(QString, descrizione);

    // Data and session value must be there before the window opens, because it loads its list
    // while starting.
    m_inst->datiDiProva();
    // The document types' list shows the kind its caller chose (1 document types).
    mDittaInLinea::ValoreSessione(QStringLiteral("TipologiaTabella"), 1);
    auto w = apri(nome);
    QVERIFY(w);
    QVERIFY2(w->tqExplorerBar1()->Inizializzato(), qPrintable(m_messaggi->testi().join('\n')));
    // A window may start and still have complained. The check on the line above prints the
    // messages if it does not start at all; this one wants none in either case.
    QCOMPARE(m_messaggi->conteggio(), 0);
    QCOMPARE(w->objectName(), nome);
    QCOMPARE(w->windowTitle(), titolo);
    QVERIFY(w->tqExplorerBar1()->HaElenco());
    QCOMPARE(w->tqExplorerBar1()->Visualizza(), 3);

    const QAbstractItemModel *m = w->dbgElenco()->model();
    QVERIFY(m);
    QCOMPARE(intestazioni(m), colonne);
    // No caption is cut in its header.
    const QHeaderView *testata = w->dbgElenco()->horizontalHeader();
    for (int c = 0; c < m->columnCount(); ++c)
        QVERIFY2(testata->sectionSize(c) >= testata->sectionSizeHint(c),
                 qPrintable(QStringLiteral("%1: %2 < %3")
                                .arg(colonne.value(c))
                                .arg(testata->sectionSize(c))
                                .arg(testata->sectionSizeHint(c))));
    // With -1 the expected number is counted in the shipped table at run time, so adding rows to
    // that table does not break the case.
    QCOMPARE(m->rowCount(), righe < 0 ? righeTabelle(tabella) : righe);
    // The first column is the code, the second the description.
    const int riga = colonna(m, 0).indexOf(codice);
    QVERIFY2(riga >= 0, qPrintable(colonna(m, 0).join('|')));
    QCOMPARE(m->index(riga, 1).data().toString(), descrizione);
    // Every row has its Id.
    QVERIFY(w->tqExplorerBar1()->ModelloElenco()->Dati()->IndiceCampo(QStringLiteral("Id")) >= 0);
    // An Id of 0 means no current row, as the empty list in pannelloVuotoEdEscapato shows, so a
    // filled list must give another value.
    QVERIFY(w->tqExplorerBar1()->IDRecord() != 0);
    // The search box and the search options of the page.
    PaginaMenu *p = w->tqExplorerBar1()->HTMLMenu()->Pagina();
    QVERIFY(p->Esiste(QStringLiteral("txtRicerca")));
    for (int n = 1; n <= opzioni; ++n)
        QVERIFY(p->Esiste(QStringLiteral("opz%1").arg(n)));
    // Options are numbered from 1 without gaps, so the absence of the next one makes the count
    // exact: with 2 declared, opz1 and opz2 exist and opz3 does not.
    QVERIFY(!p->Esiste(QStringLiteral("opz%1").arg(opzioni + 1)));
    QVERIFY(p->Selezionato(QStringLiteral("opz1")));
    // A panel window shows its current row.
    const ElenchiRicerca::Elenco &e = w->Elenco();
    // Windows that declare no panel key skip this. The others must already show the opening row,
    // without any move in the list.
    if (!e.pannello.isEmpty()) {
        const auto *rs = w->tqExplorerBar1()->ModelloElenco()->Dati();
        QCOMPARE(pannello(e.pannello),
                 PannelloHtml::DescrizioneRiga(m->index(rs->Posizione(), 1).data().toString(), e.oggetto));
    }
    // Each option orders the list and keeps it whole.
    for (int n = opzioni; n >= 1; --n) {
        // The loop goes from the last option down to the first. As opz1 is selected at opening,
        // this way each click is a real change, and the list ends up on the option it started
        // with.
        p->Clicca(QStringLiteral("opz%1").arg(n));
        QCoreApplication::processEvents();
        QCOMPARE(m->rowCount(), righe < 0 ? righeTabelle(tabella) : righe);
    }
    QCOMPARE(m_messaggi->conteggio(), 0);
}

// Checks the callback that hands each window's name and factory to the main program: the names
// must come in the order of ElenchiRicerca::Elenchi, and each factory must give a working window
// owned by the widget it receives. A failed check inside the callback leaves only the callback,
// but the case is still marked as failed.
void TestRicerche::registrazione()
{
    QStringList nomi;
    RegistraFinestreF4([&nomi](const QString &nome, std::function<QWidget *(QWidget *)> fabbrica) {
        nomi << nome;
        QWidget proprietario;
        // The window has two owners, its parent and this pointer. It must be deleted before the
        // parent: a child deleted first takes itself off the parent's list, while the other order
        // would delete it twice.
        std::unique_ptr<QWidget> w(fabbrica(&proprietario));
        QVERIFY(w);
        QCOMPARE(w->objectName(), nome);
        QCOMPARE(w->parentWidget(), &proprietario);
        QVERIFY(w->findChild<tqExplorerBar *>(QStringLiteral("tqExplorerBar1")));
        QVERIFY(w->findChild<QTableView *>(QStringLiteral("dbgElenco")));
        w.reset();
    });
    QStringList attesi;
    for (const ElenchiRicerca::Elenco &e : ElenchiRicerca::Elenchi())
        attesi << e.nome;
    QCOMPARE(nomi, attesi);
    // The comparison above would still pass if an entry vanished from the list both sides are
    // built from. The fixed number catches that and has to be changed when a window is added.
    QCOMPARE(nomi.size(), 16);
    // A name outside the list gives null and no window, even if it resembles a listed one such as
    // frmRubricaF4.
    QVERIFY(!NuovaFinestraF4(QStringLiteral("frmRubrica"), nullptr));
}

// The form's name is added to the caption according to the mode in force when the window is
// opened. The mode goes off again while the first window is still there, and the second must have
// the plain caption.
void TestRicerche::didascaliaSviluppatore()
{
    ElenchiRicerca::ImpostaModoSviluppatore(true);
    auto w = apri(QStringLiteral("frmNazioniF4"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Elenco Nazioni - frmNazioniF4"));
    ElenchiRicerca::ImpostaModoSviluppatore(false);
    auto v = apri(QStringLiteral("frmNazioniF4"));
    QCOMPARE(v->windowTitle(), QStringLiteral("Elenco Nazioni"));
}

void TestRicerche::pannelloSegueLaRiga()
{
    auto w = apri(QStringLiteral("frmTipoCassaF4"));
    tqExplorerBar *f = w->tqExplorerBar1();
    const QAbstractItemModel *m = w->dbgElenco()->model();
    // The expected value is built with the same function the program offers for panels, so this
    // case checks which row is shown and when. The HTML itself is checked in
    // pannelloVuotoEdEscapato.
    const auto attesoPer = [m](int riga) { return PannelloHtml::DescrizioneRiga(m->index(riga, 1).data().toString()); };
    QCOMPARE(pannello(QStringLiteral("HtmlCassa")), attesoPer(0));
    // The side menu shows it.
    QWidget *p = f->HTMLMenu()->Controllo(QStringLiteral("pnlDescrizione"));
    QVERIFY(p);

    // Moving in the list.
    w->dbgElenco()->setCurrentIndex(m->index(3, 0));
    QCOMPARE(pannello(QStringLiteral("HtmlCassa")), attesoPer(3));

    // The search box has the focus: the panel is empty and stays so.
    auto *ricerca = qobject_cast<QLineEdit *>(f->HTMLMenu()->Controllo(QStringLiteral("txtRicerca")));
    QVERIFY(ricerca);
    PaginaMenu *pagina = f->HTMLMenu()->Pagina();
    // The focus is passed through the page object, not through the widget, so the case does not
    // depend on a real active window, which an offscreen run may lack.
    pagina->Fuoco(pagina->Trova(QStringLiteral("txtRicerca")), true);
    QCoreApplication::processEvents();
    QVERIFY(w->CampoRicercaAttivo());
    QCOMPARE(pannello(QStringLiteral("HtmlCassa")), QString());
    // The current row changes while the search box has the focus. The panel must not follow it, or
    // it would flicker through rows during a search.
    w->dbgElenco()->setCurrentIndex(m->index(5, 0));
    QCOMPARE(pannello(QStringLiteral("HtmlCassa")), QString());
    // Leaving it refreshes the panel from the row then current.
    pagina->Fuoco(pagina->Trova(QStringLiteral("txtRicerca")), false);
    QCoreApplication::processEvents();
    QVERIFY(!w->CampoRicercaAttivo());
    // The current row is read from the recordset and not assumed to be 5, so what is checked is
    // that the panel agrees with the list, whichever row that is.
    const int corrente = f->ModelloElenco()->Dati()->Posizione();
    QCOMPARE(pannello(QStringLiteral("HtmlCassa")), attesoPer(corrente));
    // Loading the window again empties the panel's value first.
    w.reset();
    // The session value outlives the window that wrote it, which is why the next window must empty
    // it. Building the window is enough for that: the one below is never shown.
    QVERIFY(!pannello(QStringLiteral("HtmlCassa")).isEmpty());
    FinestraElencoF4 nuova(QStringLiteral("frmTipoCassaF4"));
    QCOMPARE(pannello(QStringLiteral("HtmlCassa")), QString());
}

void TestRicerche::pannelloVuotoEdEscapato()
{
    // No case yet: the panel stays empty.
    {
        // This window lives in its own block, so it is gone before the data goes in. The second
        // one starts anew and finds the cases.
        auto w = apri(QStringLiteral("frmPraticheF4"));
        QCOMPARE(w->dbgElenco()->model()->rowCount(), 0);
        QCOMPARE(w->tqExplorerBar1()->IDRecord(), 0);
        QCOMPARE(pannello(QStringLiteral("HtmlOggetto")), QString());
    }
    // A subject with "<" and "&" shows as written, headed "Oggetto:".
    m_inst->datiDiProva();
    auto w = apri(QStringLiteral("frmPraticheF4"));
    const QString html = pannello(QStringLiteral("HtmlOggetto"));
    QVERIFY2(html.contains(QStringLiteral("<B>Oggetto:</B><BR>Ricorso &lt;tributario&gt; &amp; rimborso</p>")),
             qPrintable(html));
}

// Calls the windows' handlers directly, without a lookup, to check what each stores in the
// session. ricercaDegliAbbonamentiEDelleFatture covers the same values through Ricerca.
void TestRicerche::valoriDiSessioneScelti()
{
    m_inst->datiDiProva();
    // An earlier value that matches no subscription in the data, so the check below passes only if
    // the window overwrites it.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDAbbonamentoF4"), 77);
    {
        auto w = apri(QStringLiteral("frmAbbonamentiF4"));
        const qint32 id = w->tqExplorerBar1()->IDRecord();
        QVERIFY(id != 0);
        bool annulla = false;
        QString menu;
        w->ElencoSeleziona(annulla, menu);
        QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDAbbonamentoF4")).toInt(), id);
        QVERIFY(!annulla);
        QCOMPARE(menu, QString());
    }
    {
        auto w = apri(QStringLiteral("frmFatturaF4"));
        qint32 id = 4321;
        bool annulla = false;
        // The Id is stored as it is handed over, without being looked up: no invoice 4321 exists.
        // An Id of 0 is stored too and so replaces the earlier choice.
        w->SelezioneValidate(id, annulla, 2);
        QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDFatturaEmessaElettronica")).toInt(), 4321);
        QVERIFY(!annulla);
        id = 0;
        w->SelezioneValidate(id, annulla, 3);
        QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDFatturaEmessaElettronica")).toInt(), 0);
    }
}

void TestRicerche::esenzioniFiltrateETutte()
{
    const int tutte = righeTabelle(QStringLiteral("ASWSigleIva"));
    // SQLite has no Left function, so the expected count is written with substr. The window
    // receives the Left form, or the bare nature, and must find the same rows for both.
    const int n2 = righeTabelle(QStringLiteral("ASWSigleIva"), QStringLiteral("substr(AswNatura,1,2)='N2'"));
    // Without this the case could prove nothing: if no row or every row were N2, the filtered list
    // could not be told from an empty or a full one.
    QVERIFY(n2 > 0 && n2 < tutte);
    // The VAT-code window's filter, as it writes it or as the nature alone.
    for (const QString &filtro : {QStringLiteral("Left(AswNatura,2)='N2'"), QStringLiteral("N2")}) {
        // Stored before the window opens, which is when the filter is read. The window must leave
        // the stored text as it was written until the link is used.
        mDittaInLinea::ValoreSessione(QStringLiteral("EsenzioneNatura"), filtro);
        auto w = apri(QStringLiteral("frmASWSigleIvaF4"));
        const QAbstractItemModel *m = w->dbgElenco()->model();
        QCOMPARE(m->rowCount(), n2);
        for (const QString &d : colonna(m, 1))
            QVERIFY2(d.startsWith(QLatin1String("N2")), qPrintable(d));

        // Other commands, or the word in another case, change nothing.
        qint32 tipo = 1;
        // The first call joins the exact word to another command type, the second uses type 2 with
        // the word in lower case. Type and spelling are thus tried separately, and neither may
        // reload the list or touch the filter.
        QString comando = QStringLiteral("TutteEsenzioni");
        quint8 scheda = 0;
        bool annulla = false;
        w->MenuComando(tipo, comando, scheda, annulla);
        tipo = 2;
        comando = QStringLiteral("tutteesenzioni");
        w->MenuComando(tipo, comando, scheda, annulla);
        QCOMPARE(m->rowCount(), n2);
        QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("EsenzioneNatura")).toString(), filtro);

        // The page's link lists them all and empties the filter.
        w->tqExplorerBar1()->HTMLMenu()->Pagina()->Clicca(QStringLiteral("mnuTutteEsenzioni"));
        QCoreApplication::processEvents();
        // Still read through the model taken before the click: the full list has to be loaded into
        // the same model, not into a new one.
        QCOMPARE(m->rowCount(), tutte);
        QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("EsenzioneNatura")).toString(), QString());
    }
    // Never set: the window lists them all.
    mDittaInLinea::ValoreSessione(QString());
    auto w = apri(QStringLiteral("frmASWSigleIvaF4"));
    QCOMPARE(w->dbgElenco()->model()->rowCount(), tutte);
    QCOMPARE(m_messaggi->conteggio(), 0);
}

// Checks who may close the shared dbDocumenti connection in three situations: the window is alone,
// it shares the catalogue with another user of ApriCatalogoDocumenti, or the connection was opened
// by other means before it.
void TestRicerche::catalogoDocumentiChiusoSoloSeAperto()
{
    m_inst->datiDiProva();
    // Nobody has it open: the window opens it and closes it when it goes.
    {
        auto w = apri(QStringLiteral("frmElencoDocumentiStandardF4"));
        QVERIFY(DatabaseAperto(QStringLiteral("dbDocumenti")));
    }
    QVERIFY(!DatabaseAperto(QStringLiteral("dbDocumenti")));
    // Two windows share it: the first to go leaves it to the other.
    {
        // The result tells whether this call was the one that opened the catalogue, and has to be
        // given back to ChiudiCatalogoDocumenti. Here the first user leaves while the window is
        // still open, so the connection must stay until the window goes at the end of the block.
        const bool primo = ElenchiRicerca::ApriCatalogoDocumenti();
        auto w = apri(QStringLiteral("frmElencoDocumentiStandardF4"));
        QVERIFY(primo);
        ElenchiRicerca::ChiudiCatalogoDocumenti(primo);
        QVERIFY(DatabaseAperto(QStringLiteral("dbDocumenti")));
        QCOMPARE(w->dbgElenco()->model()->rowCount(), 2);
    }
    QVERIFY(!DatabaseAperto(QStringLiteral("dbDocumenti")));
    // Another window has it open: it stays open and usable.
    QVERIFY(ApriDatabase(PercorsoDocumenti, QStringLiteral("Catalogo"), QStringLiteral("dbDocumenti")));
    {
        auto w = apri(QStringLiteral("frmElencoDocumentiStandardF4"));
        QCOMPARE(w->dbgElenco()->model()->rowCount(), 2);
    }
    QVERIFY(DatabaseAperto(QStringLiteral("dbDocumenti")));
    // A query, because a connection may still be listed by name and yet be of no use. It is left
    // open on purpose here: the destructor of Installazione closes it.
    QCOMPARE(ConnessioniAperte(QStringLiteral("dbDocumenti"))
                 .Valore(QStringLiteral("SELECT COUNT(*) FROM CatalogoDocumenti"))
                 .toInt(),
             2);
}

// Each row gives the window, the search option, the text typed by the caller and the code and
// description to be written back. In some rows the text differs from the code, as with "bianchi",
// which option 1 finds by name and replaces with 15.
void TestRicerche::ricercaScriveLaScelta_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("opzione");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("descrizione");

    QTest::newRow("cliente per nome") << "frmRubricaF4" << 1 << "bianchi"
                                      << "15"
                                      << "Bianchi & Figli srl";
    QTest::newRow("cliente per codice") << "frmRubricaF4" << 2 << "40"
                                        << "40"
                                        << "Comune di Forlì";
    QTest::newRow("cliente per partita iva") << "frmRubricaF4" << 3 << "01234567897"
                                             << "15"
                                             << "Bianchi & Figli srl";
    QTest::newRow("nazione") << "frmNazioniF4" << 1 << "IT"
                             << "IT"
                             << "Italia";
    QTest::newRow("modalità di pagamento") << "frmModalitaPagamentoF4" << 1 << "MP05"
                                           << "MP05"
                                           << "bonifico";
    QTest::newRow("cassa") << "frmTipoCassaF4" << 1 << "TC04"
                           << "TC04"
                           << "Cassa nazionale previdenza e assistenza ingegneri e architetti liberi professionisti";
    QTest::newRow("regime fiscale") << "frmRegimeFiscaleF4" << 1 << "RF19"
                                    << "RF19"
                                    << "Regime forfettario";
    // Three plain letters in lower case must find "Forlì". The name itself is the code written
    // back, and the province goes to the label.
    QTest::newRow("comune") << "frmComuniF4" << 1 << "for"
                            << "Forlì"
                            << "FC";
    QTest::newRow("documento standard") << "frmElencoDocumentiStandardF4" << 1 << "2"
                                        << "2"
                                        << "Sollecito.rtf";
}

// Follows a lookup from the caller's field to the search box and back: the typed text reaches the
// box, the chosen row's first column replaces it and the second goes to the label.
void TestRicerche::ricercaScriveLaScelta()
{
    QFETCH(QString, nome);
    QFETCH(int, opzione);
    QFETCH(QString, digitato);
    QFETCH(QString, codice);
    QFETCH(QString, descrizione);

    m_inst->datiDiProva();
    // The calling widget is never shown, so the label's visibility is asked with isVisibleTo,
    // which tells whether it would appear along with its parent.
    QWidget chiamante;
    auto *txt = new QLineEdit(digitato, &chiamante);
    auto *etc = new QLabel(&chiamante);
    // Hidden beforehand, so that finding it visible later proves that the lookup showed it.
    etc->hide();
    // Starts from the wrong answer, so the check fails if the helper does not set it.
    bool rimasta = true;
    QStringList cercato;
    const qint32 id = ricerca(nome, opzione, txt, etc, true, &rimasta, &cercato);
    QVERIFY(id != 0);
    QVERIFY(!rimasta);
    // The search box held the typed text.
    QCOMPARE(cercato.value(0), digitato);
    QCOMPARE(txt->text(), codice);
    QCOMPARE(etc->text(), descrizione);
    QVERIFY(etc->isVisibleTo(&chiamante));
    QCOMPARE(etc->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(m_messaggi->conteggio(), 0);
}

// Closing without a choice leaves the typed text alone, even though it is not a valid code, and
// hides the label, so an old description does not stay next to a code it may not belong to.
void TestRicerche::ricercaChiusaSenzaScelta()
{
    m_inst->datiDiProva();
    QWidget chiamante;
    auto *txt = new QLineEdit(QStringLiteral("bian"), &chiamante);
    auto *etc = new QLabel(QStringLiteral("vecchia"), &chiamante);
    bool rimasta = true;
    QCOMPARE(ricerca(QStringLiteral("frmRubricaF4"), 1, txt, etc, false, &rimasta), 0);
    QVERIFY(!rimasta);
    QCOMPARE(txt->text(), QStringLiteral("bian"));
    QVERIFY(!etc->isVisibleTo(&chiamante));
}

void TestRicerche::ricercaDegliAbbonamentiEDelleFatture()
{
    m_inst->datiDiProva();
    QWidget chiamante;
    auto *txt = new QLineEdit(QStringLiteral("2"), &chiamante);
    auto *etc = new QLabel(&chiamante);
    // The subscription chosen is kept; closing without a choice keeps the earlier one.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDAbbonamentoF4"), 77);
    const qint32 abbonamento = ricerca(QStringLiteral("frmAbbonamentiF4"), 1, txt, etc, true);
    QCOMPARE(abbonamento, 2);
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDAbbonamentoF4")).toInt(), 2);
    QCOMPARE(etc->text(), QStringLiteral("Comune di Forlì"));
    // A different subscription is typed before closing, so a window that stored its current row
    // without a choice would leave 1 and not the 2 chosen before.
    txt->setText(QStringLiteral("1"));
    QCOMPARE(ricerca(QStringLiteral("frmAbbonamentiF4"), 1, txt, etc, false), 0);
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDAbbonamentoF4")).toInt(), 2);

    // The invoice about to be chosen is kept.
    txt->setText(QStringLiteral("9"));
    const qint32 fattura = ricerca(QStringLiteral("frmFatturaF4"), 1, txt, etc, true);
    QVERIFY(fattura != 0);
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDFatturaEmessaElettronica")).toInt(), fattura);
    QCOMPARE(txt->text(), QStringLiteral("9"));

    // OK on an empty list stores 0 and chooses nothing.
    m_inst->azienda->Esegui(QStringLiteral("DELETE FROM FattureEmesse"));
    txt->setText(QStringLiteral("9"));
    QCOMPARE(ricerca(QStringLiteral("frmFatturaF4"), 1, txt, etc, true), 0);
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDFatturaEmessaElettronica")).toInt(), 0);
    QCOMPARE(txt->text(), QStringLiteral("9"));
}

void TestRicerche::pannelloMostratoNellaRicerca_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("intestazione"); // the panel's heading before the description
    QTest::newRow("frmTipoCassaF4") << "frmTipoCassaF4"
                                    << "TC04"
                                    << "";
    QTest::newRow("frmCausalePagamentoF4") << "frmCausalePagamentoF4"
                                           << "A"
                                           << "";
    QTest::newRow("frmRegimeFiscaleF4") << "frmRegimeFiscaleF4"
                                        << ""
                                        << "";
    QTest::newRow("frmPraticheF4") << "frmPraticheF4"
                                   << ""
                                   << "Oggetto: ";
}

// Does by hand what the helper ricerca does, because the panel has to be looked at while the
// lookup is still open: once at opening and once after a move to the last row.
void TestRicerche::pannelloMostratoNellaRicerca()
{
    QFETCH(QString, nome);
    QFETCH(QString, digitato);
    QFETCH(QString, intestazione);
    m_inst->datiDiProva();
    QLineEdit codice(digitato);
    QLabel descrizione;
    QPointer<QWidget> finestra(NuovaFinestraF4(nome, nullptr));
    auto *w = qobject_cast<FinestraElencoF4 *>(finestra.data());
    QVERIFY(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    tqExplorerBar *f = w->tqExplorerBar1();
    QStringList mostrati;
    QStringList attesi;
    QTimer premi;
    premi.setInterval(20);
    QObject::connect(&premi, &QTimer::timeout, [&] {
        if (!finestra || !f->Inizializzato() || !w->isVisible())
            return;
        premi.stop();
        // Lets pending layout and page updates finish, so the image is taken from the panel as the
        // user would see it.
        QCoreApplication::processEvents();
        const QAbstractItemModel *m = w->dbgElenco()->model();
        // Reads the position at each call, so the same lambda gives the row at opening and then
        // the one reached with the End key.
        const auto riga = [&] { return m->index(f->ModelloElenco()->Dati()->Posizione(), 1).data().toString(); };
        // At opening, the current row's description.
        mostrati << pannelloMostrato(*w);
        attesi << intestazione + riga();
        // After moving in the list.
        QTest::keyClick(w->dbgElenco(), Qt::Key_End);
        QCoreApplication::processEvents();
        mostrati << pannelloMostrato(*w);
        attesi << intestazione + riga();
        f->ButtonANNULLA()->click();
    });
    premi.start();
    f->Ricerca(1, &codice, &descrizione);
    QCOMPARE(mostrati, attesi);
    // Guards the comparison above. If the timer had never got to its checks both lists would be
    // empty and equal, and if the End key had not moved the row the panel could have stayed still
    // unnoticed. In either case the two values are the same and this fails.
    QVERIFY(attesi.value(0) != attesi.value(1));
    QCOMPARE(m_messaggi->conteggio(), 0);
}

void TestRicerche::descrizioneTagliataNelSuggerimento()
{
    auto w = apri(QStringLiteral("frmCausalePagamentoF4"));
    QTableView *g = w->dbgElenco();
    const QAbstractItemModel *m = g->model();
    const int riga = colonna(m, 0).indexOf(QStringLiteral("A"));
    QVERIFY(riga >= 0);
    // A row out of view has no rectangle to point at, so it is scrolled into view before its cells
    // are asked for.
    g->scrollTo(m->index(riga, 0));
    const auto suggerimento = [&](int c) {
        const QRect cella = g->visualRect(m->index(riga, c));
        // The tooltip is asked for with a made-up help event at the centre of the cell, in
        // viewport and in screen coordinates, so there is no need to move the mouse or wait for
        // the usual delay.
        QHelpEvent evento(QEvent::ToolTip, cella.center(), g->viewport()->mapToGlobal(cella.center()));
        QCoreApplication::sendEvent(g->viewport(), &evento);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A code that fits shows none.
    QVERIFY(!w->TestoTagliato(m->index(riga, 0)));
    // The short cell is tried before the long one, while no tooltip is up that could be mistaken
    // for its own.
    QCOMPARE(suggerimento(0), QString());
    // The long description is cut in its cell: the tooltip shows it whole.
    const QString lunga = m->index(riga, 1).data().toString();
    QVERIFY(w->TestoTagliato(m->index(riga, 1)));
    QCOMPARE(suggerimento(1), lunga);
}

void TestRicerche::finestraRidimensionabile()
{
    auto w = apri(QStringLiteral("frmTipoCassaF4"));
    // A window of fixed size would have equal limits, so the strict comparison is enough to tell
    // that it can be resized.
    QVERIFY(w->minimumWidth() < w->maximumWidth());
    QVERIFY(w->minimumHeight() < w->maximumHeight());
    const QHeaderView *testata = w->dbgElenco()->horizontalHeader();
    const auto occupata = [&] { return testata->sectionSize(0) + testata->sectionSize(1); };
    // Noted before the resize. The window grows by 200 pixels, and both the list and this column
    // must grow by exactly that, which means the code column takes none of it.
    const int descrizione = testata->sectionSize(1);
    // The description column takes what the list gains; the columns fill it
    const int prima = w->dbgElenco()->viewport()->width();
    w->resize(w->width() + 200, w->height() + 100);
    QCoreApplication::processEvents();
    QCOMPARE(w->dbgElenco()->viewport()->width(), prima + 200);
    QCOMPARE(testata->sectionSize(1), descrizione + 200);
    // (the frame keeps 17 pixels for a scroll bar)
    const int vista = w->dbgElenco()->viewport()->width();
    // The two columns may not be wider than the list and may leave at most 17 pixels free: with a
    // list of 600 pixels, from 583 to 600 are accepted.
    QVERIFY2(occupata() <= vista && occupata() >= vista - 17,
             qPrintable(QStringLiteral("%1 / %2").arg(occupata()).arg(vista)));
}

// Order and search must treat an accented letter as its plain one. By character code Å comes after
// Z, and "Isole Åland" would end up below "Isole Vergini"; here it must stand where "Isole Aland"
// would.
void TestRicerche::nomiAccentatiInOrdine()
{
    auto w = apri(QStringLiteral("frmNazioniF4"));
    tqExplorerBar *f = w->tqExplorerBar1();
    PaginaMenu *p = f->HTMLMenu()->Pagina();
    // By name: the accented initial among the others.
    p->Clicca(QStringLiteral("opz2"));
    QCoreApplication::processEvents();
    const QStringList nomi = colonna(w->dbgElenco()->model(), 1);
    const int aland = nomi.indexOf(QStringLiteral("Isole Åland"));
    QVERIFY(aland >= 0);
    // The neighbours fix the exact place: "Isola" comes before "Isole", and the A of Åland before
    // the C of Cayman. They depend on the names in the shipped table, so a new country that falls
    // between them would change this check.
    QCOMPARE(nomi.value(aland - 1), QStringLiteral("Isola Norfolk"));
    QCOMPARE(nomi.value(aland + 1), QStringLiteral("Isole Cayman"));
    QVERIFY(aland < nomi.indexOf(QStringLiteral("Isole Vergini, Regno Unito")));
    // The search goes by the same letters.
    const auto cerca = [&](const QString &testo) {
        // Types through the page, as the user would, and returns the name of the row the search
        // stops at. The searches go by name because opz2 was selected above.
        p->Digita(p->Trova(QStringLiteral("txtRicerca")), testo);
        QCoreApplication::processEvents();
        return w->dbgElenco()->model()->index(f->ModelloElenco()->Dati()->Posizione(), 1).data().toString();
    };
    // Plain and in lower case here, accented and in capitals in the next check: both spellings
    // must lead to the same row.
    QCOMPARE(cerca(QStringLiteral("isole a")), QStringLiteral("Isole Åland"));
    QCOMPARE(cerca(QStringLiteral("ISOLE ÅL")), QStringLiteral("Isole Åland"));
    QCOMPARE(cerca(QStringLiteral("isole v")), QStringLiteral("Isole Vergini, Regno Unito"));
    QCOMPARE(m_messaggi->conteggio(), 0);
}

PROVA_MAIN(TestRicerche)
} // namespace tst_ricerche

#include "tst_ricerche.moc"
