// The register of issued e-invoices driven offscreen as the invoice editor
// and the user drive it: the save of a new e-invoice with its generation,
// the delete, the views, the print and the side-menu command "Controllo".
#include "support/AziendaFE.h"
#include "support/FinestraRegistroFE.h"

#include "common/Connessione.h"
#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "einvoice/RendiXml.h"
#include "einvoice/support/SchemiDiProva.h"
#include "framework/FinestraRecord.h"
#include "framework/GrigliaRighe.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/ServiziFatturazione.h"
#include "sdi/GenerazioneFE.h"
#include "sdi/NotificheSdi.h"
#include "sdi/RegistraSdi.h"
#include "sdi/SchemaFE.h"
#include "sdi/ServiziSdi.h"
#include "sdi/frmFatturaElettronica.h"
#include "shell/Avvio.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace tst_registroarchivio {

namespace tg = tqGestioneTabelle;

namespace {

const QString Acapo = QStringLiteral("\r\n");
const QString Didascalia = QStringLiteral("Gestione Fatture Elettroniche Emesse");
const QString ChiaveFE = Impostazioni::ChiaveProgramma + QStringLiteral("\\FatturaElettronica");
const QString NomeIndirizzo = QStringLiteral("IndirizzoServizioControllo");

void scrivi(const QString &percorso, const QByteArray &dati)
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The e-invoice company with the program folder as installed: the schemas
// that the generation checks against and the stylesheets beside the program.
class AziendaInstallata : public AziendaFE
{
public:
    AziendaInstallata()
    {
        QString programma = cartelle.programma();
        const QDir fogli(QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/fogli"));
        for (const QString &n : fogli.entryList({QStringLiteral("*.xsl")}, QDir::Files)) {
            QFile::remove(programma + n);
            if (!QFile::copy(fogli.filePath(n), programma + n))
                qFatal("foglio %s non copiato", qPrintable(n));
        }
        programma.chop(1);
        if (!SchemiDiProva::PreparaCartellaProgramma(programma))
            qFatal("schemi non copiati");
    }
};

// What the register hands to the windows around it, recorded: the package
// window asked for, the documents shown (with their bytes at that moment),
// the addresses opened, the commands run.
struct Registrazioni
{
    int pacchetti = 0;
    QStringList viste;
    QByteArrayList contenuti;
    QList<QUrl> indirizzi;
    ServiziSdi::AperturaPacchetto aperturaPrecedente;
    ServiziSdi::VistaDocumento vistaPrecedente;

    Registrazioni()
    {
        aperturaPrecedente = ServiziSdi::ImpostaAperturaPacchetto([this] { ++pacchetti; });
        vistaPrecedente = ServiziSdi::ImpostaVistaDocumento([this](const QString &percorso) {
            viste << percorso;
            contenuti << leggi(percorso);
        });
        MainModulo::Servizi().ApriCollegamento = [this](const QUrl &u) {
            indirizzi << u;
            return true;
        };
    }
    ~Registrazioni()
    {
        ServiziSdi::ImpostaAperturaPacchetto(aperturaPrecedente);
        ServiziSdi::ImpostaVistaDocumento(vistaPrecedente);
        MainModulo::RipristinaServizi();
    }
    Registrazioni(const Registrazioni &) = delete;
    Registrazioni &operator=(const Registrazioni &) = delete;
};

} // namespace

// The invoice editor open behind the register: a window of that name whose
// frame lists the issued documents.
class EditoreFinto : public QWidget, public tqExplorerBarHost
{
public:
    explicit EditoreFinto(const QString &cartellaProgramma) : QWidget(nullptr, Qt::Window)
    {
        setObjectName(QStringLiteral("frmFatturaImmediata"));
        scrivi(cartellaProgramma + QStringLiteral("Menu/mnuFatturaImmediata.HTM"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Fatture</title></head><body>\n"
               "<div style=\"display:none\">\n"
               "<span id=\"TotaleSchedeInput\">0</span><span id=\"TotaleSchedeStampa\">0</span>\n"
               "<span id=\"IDHelp\">0</span><span id=\"TotaleMacro\">0</span><span id=\"TotaleVariabili\">0</span>\n"
               "<span id=\"SqlSelect\">ID, NumeroDocumento</span><span id=\"SqlFrom\">FattureEmesse</span>\n"
               "<span id=\"SqlWhere\"></span><span id=\"TotaleChiaviRicerca\">1</span>\n"
               "<span id=\"ChiaveRicerca1\">NumeroDocumento</span><span id=\"TitoloElenco\">Fatture</span>\n"
               "<span id=\"TotaleColumnGrid\">1</span><span "
               "id=\"ColumnGrid1\">Numero][NumeroDocumento][100%][D][]</span>\n"
               "</div></body></html>\n");
        (new QTableView(this))->setObjectName(QStringLiteral("dbgElenco"));
        cornice = new tqExplorerBar(this, this);
    }
    void InizializzaForm(QString &cDatabase, quint8 &nInput) override
    {
        cDatabase = FinestraRecord::DatabaseAzienda();
        nInput = 0;
    }
    int righe() const { return cornice->Griglia()->model()->rowCount(); }
    tqExplorerBar *cornice;
};

class TestRegistroArchivio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Save.
    void salvaRiprendeRigaEditore();
    void nuovaPA_data();
    void nuovaPA();
    void allegati_data();
    void allegati();
    void confermaAutomatica_data();
    void confermaAutomatica();
    void confermaAutomaticaTrattenuta();
    void progressivoPresoNelFrattempo();
    void salvataggioFallitoTieneLaScheda();
    void generazioneNonSovrascriveAltraRiga();
    void fileSenzaRigaSostituito();
    void confermaFallitaTogliIlFile();
    void rigenerazione_data();
    void rigenerazione();
    void rigenerazioneConAnomalie();
    void schedaSalvataNonSiRiscrive();
    void elencoEditoreRiletto();

    // Delete.
    void eliminazioneRifiutataNelPacchetto();
    void eliminazione_data();
    void eliminazione();
    void eliminazioneNumero_data();
    void eliminazioneNumero();
    void eliminataPoiRipresa();
    void eliminazioneFallitaSegnalata();

    // Views.
    void notificheRifiutateSuNuovaScheda();
    void vaiAllaFatturaElettronica();

    // Print.
    void stampa_data();
    void stampa();
    void stampaNuovaScheda();
    void stampaFileMancante_data();
    void stampaFileMancante();

    // "Controllo".
    void controllo_data();
    void controllo();

    // From the invoice editor's hand-over to the file and the package window.
    void dallEditoreAlPacchetto();

private:
    // The complete case with its register row as the invoice editor keeps it
    // before a file is made: no file name, no progressive, its own data.
    qint32 rigaEditore();
    QHash<QString, QVariant> riga(qint32 id) const
    {
        return m_a->leggiRiga(QStringLiteral("FattureElettroniche"), QStringLiteral("ID=?"), {id});
    }
    QString nomeFile(qint32 id) const { return riga(id).value(QStringLiteral("NomeFile")).toString(); }
    // A row of the attachments grid, as the inner card adds one to a new e-invoice.
    void allegatoInGriglia(const QString &nome, const QString &estensione, const QString &origine);
    QString origine(const QString &nome, const QByteArray &contenuto) const
    {
        const QString p = m_a->cartelle.radice() + QStringLiteral("scelti/") + nome;
        scrivi(p, contenuto);
        return p;
    }
    QStringList fileIn(const QString &cartella) const { return QDir(cartella).entryList(QDir::Files, QDir::Name); }

    std::unique_ptr<AziendaInstallata> m_a;
    std::unique_ptr<FinestraRegistroFE> m_f;
    std::unique_ptr<Registrazioni> m_r;
};

void TestRegistroArchivio::init()
{
    m_a = std::make_unique<AziendaInstallata>();
    m_f = std::make_unique<FinestraRegistroFE>(*m_a);
    m_r = std::make_unique<Registrazioni>();
}

void TestRegistroArchivio::cleanup()
{
    m_r.reset();
    m_f.reset();
    m_a.reset();
}

qint32 TestRegistroArchivio::rigaEditore()
{
    const qint32 id = m_a->completa();
    const QString dove = QStringLiteral("ID=?");
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFile"), QString(), dove, {id});
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("ProgressivoInvio"), QString(), dove, {id});
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("CausaleDocumento"),
                  QStringLiteral("Servizi di marzo"), dove, {id});
    return id;
}

void TestRegistroArchivio::allegatoInGriglia(const QString &nome, const QString &estensione, const QString &origine)
{
    auto *g = m_f->controllo<GrigliaRighe>("grdInput2");
    g->AggiungiRiga();
    const int r = g->Righe();
    g->TestoCella(r, QStringLiteral("NomeFile"), nome);
    g->TestoCella(r, QStringLiteral("DescrizioneFile"), QStringLiteral("Descrizione di ") + nome);
    g->TestoCella(r, QStringLiteral("Note"), QStringLiteral("Nota di ") + nome);
    g->TestoCella(r, QStringLiteral("IDAllegato"), QStringLiteral("0"));
    g->TestoCella(r, QStringLiteral("EstensioneFile"), estensione);
    g->TestoCella(r, QStringLiteral("NomeFileImportato"), origine);
}

// ---- Save ----------------------------------------------------------------------------------

// The invoice's row without a file is taken up: same ID, the data the editor
// keeps in it stay; the file is generated whole in the issued e-invoices folder.
void TestRegistroArchivio::salvaRiprendeRigaEditore()
{
    const qint32 id = rigaEditore();
    const QDateTime prima = QDateTime::currentDateTime().addSecs(-1);
    // Mode 2: the card confirms itself, the generation neither asks nor opens the package.
    m_f->apriNuova(m_a->idFattura, 2);
    QTRY_VERIFY_WITH_TIMEOUT(!nomeFile(id).isEmpty(), 20000);

    QCOMPARE(m_a->conteggio(QStringLiteral("FattureElettroniche")), 1);
    const auto r = riga(id);
    const QString progressivo = r.value(QStringLiteral("ProgressivoInvio")).toString();
    QCOMPARE(progressivo.size(), 5);
    const QString nome = QStringLiteral("IT01234567897_") + progressivo + QStringLiteral(".xml");
    QCOMPARE(r.value(QStringLiteral("NomeFile")).toString(), nome);
    QCOMPARE(r.value(QStringLiteral("CausaleDocumento")).toString(), QStringLiteral("Servizi di marzo"));
    QCOMPARE(r.value(QStringLiteral("IDFatturaEmessa")).toInt(), m_a->idFattura);
    QCOMPARE(r.value(QStringLiteral("TipoDocumento")).toInt(), 0);
    QCOMPARE(r.value(QStringLiteral("TxIdPaese")).toString(), QStringLiteral("IT"));
    QCOMPARE(r.value(QStringLiteral("TxCodice")).toString(), QStringLiteral("01234567897"));
    QCOMPARE(r.value(QStringLiteral("IpaDestinatario")).toString(), QStringLiteral("ABC1234"));
    QCOMPARE(r.value(QStringLiteral("NuovaPA")).toBool(), false);
    QCOMPARE(r.value(QStringLiteral("CodRubrica")).toInt(), 42);
    QCOMPARE(r.value(QStringLiteral("NumeroDocumento")).toInt(), 12);
    QCOMPARE(r.value(QStringLiteral("DataDocumento")).toString(), QStringLiteral("2024-03-15"));
    QCOMPARE(Currency::daVariant(r.value(QStringLiteral("Importo"))), Currency::daUnita(183));
    QCOMPARE(r.value(QStringLiteral("DaInviare")).toBool(), true);
    const QDateTime creazione = r.value(QStringLiteral("DataCreazione")).toDateTime();
    QVERIFY2(creazione >= prima, qPrintable(r.value(QStringLiteral("DataCreazione")).toString()));
    // The progressive is recorded in the catalogue.
    QCOMPARE(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo)
                 .Valore(QStringLiteral("SELECT COUNT(*) FROM DatiGenerali WHERE IdentificativoInvio=?"), {progressivo})
                 .toInt(),
             1);

    // The file: in path slot 13, sound against the schema, carrying the row's progressive.
    QCOMPARE(fileIn(m_a->cartellaFE()), QStringList{nome});
    const QByteArray dati = leggi(m_a->cartellaFE() + nome);
    QCOMPARE(mFatturaElettronica::DifettiSchema(dati), QStringList());
    QVERIFY(dati.contains("<ProgressivoInvio>" + progressivo.toUtf8() + "</ProgressivoInvio>"));
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(m_r->pacchetti, 0);
}

void TestRegistroArchivio::nuovaPA_data()
{
    QTest::addColumn<int>("modalita");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<bool>("nuovaPA");
    // A public-administration office code has 6 characters, a private recipient code 7.
    QTest::newRow("ufficio PA") << 2 << "UFABCD" << true;
    QTest::newRow("codice privato") << 3 << "ABC1234" << false;
}

void TestRegistroArchivio::nuovaPA()
{
    QFETCH(int, modalita);
    QFETCH(QString, codice);
    QFETCH(bool, nuovaPA);
    const qint32 id = rigaEditore();
    m_a->aggiorna(QStringLiteral("Rubrica"), QStringLiteral("FEModalita"), modalita);
    m_a->aggiorna(QStringLiteral("Rubrica"), modalita == 2 ? QStringLiteral("IPA") : QStringLiteral("FEDestinatario"),
                  codice);

    m_f->apriNuova(m_a->idFattura, 2);
    QTRY_VERIFY_WITH_TIMEOUT(!nomeFile(id).isEmpty(), 20000);

    QCOMPARE(riga(id).value(QStringLiteral("IpaDestinatario")).toString(), codice);
    QCOMPARE(riga(id).value(QStringLiteral("NuovaPA")).toBool(), nuovaPA);
    QVERIFY(QFile::exists(m_a->cartellaFE() + nomeFile(id)));
}

void TestRegistroArchivio::allegati_data()
{
    QTest::addColumn<QString>("estensione");
    QTest::addColumn<QString>("compressione");
    QTest::addColumn<QString>("formato");
    QTest::newRow("pdf") << ".pdf"
                         << ""
                         << "PDF";
    QTest::newRow("zip") << ".zip"
                         << "ZIP"
                         << "";
    QTest::newRow("7z") << ".7z"
                        << ""
                        << "7Z";
    // "AR" is found inside "TAR" of the compression list.
    QTest::newRow("ar") << ".ar"
                        << "AR"
                        << "";
}

// The attachments chosen on the card of a new e-invoice are stored with the
// row and copied into the customer's folder.
void TestRegistroArchivio::allegati()
{
    QFETCH(QString, estensione);
    QFETCH(QString, compressione);
    QFETCH(QString, formato);
    const qint32 id = rigaEditore();
    m_f->apriNuova(m_a->idFattura, 0);
    const QByteArray contenuto("contenuto dell'allegato\n");
    allegatoInGriglia(QStringLiteral("Contratto"), estensione, origine(QStringLiteral("c") + estensione, contenuto));
    m_a->messaggi.rispondi({tqSistema::vbNo});

    m_f->frame()->Conferma();

    QVERIFY2(!nomeFile(id).isEmpty(), qPrintable(m_a->messaggi.testi().join(QStringLiteral(" | "))));
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 1);
    const auto a = m_a->leggiRiga(QStringLiteral("CatalogoAllegati"), QStringLiteral("IDFatturaElettronica=?"), {id});
    QCOMPARE(a.value(QStringLiteral("NomeFile")).toString(), QStringLiteral("Contratto"));
    QCOMPARE(a.value(QStringLiteral("Descrizione")).toString(), QStringLiteral("Descrizione di Contratto"));
    QCOMPARE(a.value(QStringLiteral("Note")).toString(), QStringLiteral("Nota di Contratto"));
    QCOMPARE(a.value(QStringLiteral("codRubrica")).toInt(), 42);
    QCOMPARE(a.value(QStringLiteral("EstensioneFile")).toString(), estensione);
    QCOMPARE(a.value(QStringLiteral("Compressione")).toString(), compressione);
    QCOMPARE(a.value(QStringLiteral("Formato")).toString(), formato);
    QVERIFY(!a.value(QStringLiteral("DataSistema")).isNull());
    QCOMPARE(leggi(m_a->cartellaAllegati(42) + QStringLiteral("Contratto") + estensione), contenuto);
    QCOMPARE(tg::Percorso(tg::PercorsoAllegatiRecord), m_a->cartellaAllegati(42));
}

void TestRegistroArchivio::confermaAutomatica_data()
{
    QTest::addColumn<quint8>("modo");
    QTest::addColumn<bool>("salvataSubito");
    QTest::addColumn<int>("pacchetti");
    QTest::newRow("0 attende OK") << quint8(0) << false << 1;
    QTest::newRow("1 conferma e apre il pacchetto") << quint8(1) << true << 1;
    QTest::newRow("2 conferma e basta") << quint8(2) << true << 0;
}

// With FEApriCreaZip 1 or 2 the new card confirms itself as OK does; with 0
// it waits for the user's OK.
void TestRegistroArchivio::confermaAutomatica()
{
    QFETCH(quint8, modo);
    QFETCH(bool, salvataSubito);
    QFETCH(int, pacchetti);
    const qint32 id = rigaEditore();

    m_f->apriNuova(m_a->idFattura, modo);
    if (salvataSubito) {
        QTRY_VERIFY_WITH_TIMEOUT(!nomeFile(id).isEmpty(), 20000);
    } else {
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
        QVERIFY(nomeFile(id).isEmpty());
        QCOMPARE(m_f->frame()->Visualizza(), 2);
        QVERIFY(m_f->finestra()->NuovaFattura());
        // OK, and Yes to the question of the package.
        m_a->messaggi.rispondi({tqSistema::vbYes});
        m_f->frame()->Conferma();
        QVERIFY(!nomeFile(id).isEmpty());
        QCOMPARE(m_a->messaggi.conteggio(), 1);
        QVERIFY(m_a->messaggi.ultima().testo.endsWith(
            QStringLiteral("Vuoi procedere adesso alla Creazione del Pacchetto di Invio?")));
    }
    QCOMPARE(m_r->pacchetti, pacchetti);
    QVERIFY(QFile::exists(m_a->cartellaFE() + nomeFile(id)));
    // One save: the row taken up, no other.
    QCOMPARE(m_a->conteggio(QStringLiteral("FattureElettroniche")), 1);
}

// The card's checks apply to its own confirmation too: a card they keep
// stays open, asked once, and waits for the user.
void TestRegistroArchivio::confermaAutomaticaTrattenuta()
{
    const qint32 id = rigaEditore();
    m_a->aggiorna(QStringLiteral("DatiFatturaElettronica"), QStringLiteral("TXIdPaese"), QStringLiteral("IT"));
    m_a->aggiorna(QStringLiteral("DatiFatturaElettronica"), QStringLiteral("TXIdCodice"),
                  QStringLiteral("99999999999"));
    Impostazioni::ScriviTesto(ChiaveFE, QStringLiteral("CodiceFiscaleIntermediario"), QStringLiteral("99999999999"));

    m_f->apriNuova(m_a->idFattura, 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_a->messaggi.conteggio(), 1, 20000);
    for (int k = 0; k < 5; ++k)
        QCoreApplication::processEvents();

    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().stile, 16);
    QVERIFY(m_a->messaggi.ultima().testo.startsWith(QStringLiteral("Verificare il Codice Fiscale")));
    QCOMPARE(nomeFile(id), QString());
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    QVERIFY(m_f->finestra()->NuovaFattura());
    QCOMPARE(m_r->pacchetti, 0);
}

// A progressive taken by another PC or company since the card started: the
// next free one is saved, and the file name goes with it.
void TestRegistroArchivio::progressivoPresoNelFrattempo()
{
    const qint32 id = rigaEditore();
    m_f->apriNuova(m_a->idFattura, 0);
    const QString preso = m_f->finestra()->ProgressivoInvio();
    QCOMPARE(preso.size(), 5);
    QCOMPARE(m_f->controllo<QLabel>("etcNomeFile")->text(), QStringLiteral("IT01234567897_") + preso + ".xml");
    tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo)
        .Esegui(QStringLiteral("INSERT INTO DatiGenerali (IdentificativoInvio) VALUES (?)"), {preso});
    const QString atteso = mFatturaElettronica::ProgressivoDaNumero(preso.toLongLong(nullptr, 36) + 1);
    const QString nome = QStringLiteral("IT01234567897_") + atteso + QStringLiteral(".xml");
    m_a->messaggi.rispondi({tqSistema::vbNo});

    m_f->frame()->Conferma();

    QCOMPARE(riga(id).value(QStringLiteral("ProgressivoInvio")).toString(), atteso);
    QCOMPARE(nomeFile(id), nome);
    QCOMPARE(fileIn(m_a->cartellaFE()), QStringList{nome});
    QVERIFY(leggi(m_a->cartellaFE() + nome).contains("<ProgressivoInvio>" + atteso.toUtf8() + "</ProgressivoInvio>"));
}

// A save that fails stores nothing, removes the copies made for it, says so
// and keeps the card with what it holds.
void TestRegistroArchivio::salvataggioFallitoTieneLaScheda()
{
    const qint32 id = rigaEditore();
    m_f->apriNuova(m_a->idFattura, 0);
    allegatoInGriglia(QStringLiteral("Contratto"), QStringLiteral(".pdf"), origine(QStringLiteral("c.pdf"), "%PDF\n"));
    allegatoInGriglia(QStringLiteral("Perso"), QStringLiteral(".pdf"),
                      m_a->cartelle.radice() + QStringLiteral("scelti/non-esiste.pdf"));

    m_f->frame()->Conferma();

    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY2(m_a->messaggi.ultima().testo.startsWith(QStringLiteral("Errore durante l'elaborazione dei dati!\r\n")),
             qPrintable(m_a->messaggi.ultima().testo));
    QVERIFY(m_a->messaggi.ultima().testo.size() > QStringLiteral("Errore durante l'elaborazione dei dati!\r\n").size());
    QCOMPARE(m_a->messaggi.ultima().stile, 16);
    QCOMPARE(m_a->messaggi.ultima().titolo, Didascalia);
    // The card stays, new, with its attachments, in the window still open.
    QVERIFY(m_f->finestra());
    QVERIFY(RegistroFinestreCaricate::Caricata(m_f->finestra()));
    QVERIFY(m_f->finestra()->isVisible());
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    QVERIFY(m_f->finestra()->NuovaFattura());
    QCOMPARE(m_f->frame()->IDRecord(), 0);
    QCOMPARE(m_f->controllo<GrigliaRighe>("grdInput2")->Righe(), 2);
    // Nothing stored, nothing left behind.
    QCOMPARE(nomeFile(id), QString());
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 0);
    QCOMPARE(fileIn(m_a->cartellaAllegati(42)), QStringList());
    QCOMPARE(fileIn(m_a->cartellaFE()), QStringList());
}

// The file of another register row is never written over: the new row gives
// its name back, the other row's file stays as it was.
void TestRegistroArchivio::generazioneNonSovrascriveAltraRiga()
{
    const qint32 id = rigaEditore();
    m_f->apriNuova(m_a->idFattura, 0);
    const QString nome = m_f->controllo<QLabel>("etcNomeFile")->text();
    // A row of the register carrying that name under another progressive.
    const qint32 altra = m_a->registro({.NomeFile = nome, .ProgressivoInvio = QStringLiteral("ZZZZZ")});
    scrivi(m_a->cartellaFE() + nome, "file dell'altra fattura elettronica");

    m_f->frame()->Conferma();

    QCOMPARE(leggi(m_a->cartellaFE() + nome), QByteArray("file dell'altra fattura elettronica"));
    QCOMPARE(nomeFile(altra), nome);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().testo, QStringLiteral("Errore nella generazione del file!\r\n(il file ") +
                                               m_a->cartellaFE() + nome +
                                               QStringLiteral(" appartiene a un'altra fattura elettronica)"));
    // The new row is empty again: the next save takes it up.
    QCOMPARE(nomeFile(id), QString());
}

// A file left under the card's name without a row (a save killed after its
// file was put in place) does not stop the save: it is replaced whole.
void TestRegistroArchivio::fileSenzaRigaSostituito()
{
    const qint32 id = rigaEditore();
    m_f->apriNuova(m_a->idFattura, 0);
    const QString nome = m_f->controllo<QLabel>("etcNomeFile")->text();
    scrivi(m_a->cartellaFE() + nome, "file di un salvataggio interrotto");
    m_a->messaggi.rispondi({tqSistema::vbNo});

    m_f->frame()->Conferma();

    QCOMPARE(nomeFile(id), nome);
    QCOMPARE(fileIn(m_a->cartellaFE()), QStringList{nome});
    const QByteArray dati = leggi(m_a->cartellaFE() + nome);
    QCOMPARE(mFatturaElettronica::DifettiSchema(dati), QStringList());
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY(m_a->messaggi.ultima().testo.startsWith(QStringLiteral("File generato con successo in ")));
}

// The file is in place before the commit; a commit that fails takes it away
// again with the attachments copied for the save, and the card stays.
void TestRegistroArchivio::confermaFallitaTogliIlFile()
{
    const qint32 id = rigaEditore();
    // A rule checked only when the transaction commits.
    m_a->db()->Esegui(QStringLiteral("CREATE TABLE GuastoConferma (ID INTEGER PRIMARY KEY, IDFatturaEmessa INTEGER "
                                     "REFERENCES FattureEmesse(ID) DEFERRABLE INITIALLY DEFERRED)"));
    m_a->db()->Esegui(QStringLiteral("CREATE TRIGGER GuastoConferma AFTER UPDATE OF NomeFile ON FattureElettroniche "
                                     "WHEN NEW.NomeFile <> '' BEGIN INSERT INTO GuastoConferma (IDFatturaEmessa) "
                                     "VALUES (-1); END"));
    m_f->apriNuova(m_a->idFattura, 0);
    allegatoInGriglia(QStringLiteral("Contratto"), QStringLiteral(".pdf"), origine(QStringLiteral("c.pdf"), "%PDF\n"));

    m_f->frame()->Conferma();

    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY2(m_a->messaggi.ultima().testo.startsWith(QStringLiteral("Errore durante l'elaborazione dei dati!\r\n")),
             qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_a->messaggi.ultima().stile, 16);
    QCOMPARE(nomeFile(id), QString());
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 0);
    QCOMPARE(fileIn(m_a->cartellaFE()), QStringList());
    QCOMPARE(fileIn(m_a->cartellaAllegati(42)), QStringList());
    QVERIFY(m_f->finestra()->NuovaFattura());
    QCOMPARE(m_f->frame()->IDRecord(), 0);
}

void TestRegistroArchivio::rigenerazione_data()
{
    QTest::addColumn<bool>("file");     // the file is there
    QTest::addColumn<QString>("zip");   // NomeFileZip
    QTest::addColumn<bool>("notifica"); // a notification was taken in
    QTest::addColumn<int>("fattura");   // IDFatturaEmessa: 0 the invoice, -1 negated (a rejected send), 1 a missing one
    QTest::addColumn<bool>("offerta");  // the card offers to generate it again
    QTest::newRow("file mancante") << false << "" << false << 0 << true;
    QTest::newRow("file presente") << true << "" << false << 0 << false;
    QTest::newRow("in un pacchetto") << false << "IT01234567897_00009.zip" << false << 0 << false;
    QTest::newRow("con notifiche") << false << "" << true << 0 << false;
    QTest::newRow("invio scartato") << false << "" << false << -1 << false;
    QTest::newRow("fattura originaria mancante") << false << "" << false << 1 << false;
}

// A stored e-invoice whose file is missing (a save of earlier versions
// killed after its commit) is generated again from its card, under its own
// name; one that may have travelled is not.
void TestRegistroArchivio::rigenerazione()
{
    QFETCH(bool, file);
    QFETCH(QString, zip);
    QFETCH(bool, notifica);
    QFETCH(int, fattura);
    QFETCH(bool, offerta);
    const qint32 id = m_a->completa();
    const QString nome = QStringLiteral("IT01234567897_0000A.xml");
    if (file)
        scrivi(m_a->cartellaFE() + nome, "file presente");
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFileZip"), zip);
    if (notifica)
        m_a->notifica({.IDFatturaElettronica = id});
    if (fattura != 0)
        m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("IDFatturaEmessa"),
                      fattura < 0 ? -m_a->idFattura : m_a->idFattura + 100);
    m_f->apri();
    m_f->apriScheda(id);

    auto *link = m_f->controllo<QLabel>("etcLabel33");
    QCOMPARE(!link->isHidden(), offerta);
    if (!offerta)
        return;
    QCOMPARE(link->text(), QStringLiteral("Rigenera il File Telematico"));
    m_a->messaggi.rispondi({tqSistema::vbNo});

    m_f->finestra()->etcLabel_Click(33);

    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().testo, QStringLiteral("File generato con successo in \r\n") + m_a->cartellaFE() +
                                               nome +
                                               QStringLiteral("\r\n\r\nVuoi procedere adesso alla Creazione del "
                                                              "Pacchetto di Invio?"));
    const QByteArray dati = leggi(m_a->cartellaFE() + nome);
    QCOMPARE(mFatturaElettronica::DifettiSchema(dati), QStringList());
    QVERIFY(dati.contains("<ProgressivoInvio>0000A</ProgressivoInvio>"));
    QCOMPARE(nomeFile(id), nome);
    // The card now finds its file.
    QVERIFY(link->isHidden());
    QVERIFY(m_f->controllo<QPlainTextEdit>("txtErrore")->isHidden());
    QCOMPARE(m_f->finestra()->TestoXml().isEmpty(), false);
}

// Data the checks refuse: the anomalies are told, and the stored e-invoice
// keeps its row, its attachments and the offer.
void TestRegistroArchivio::rigenerazioneConAnomalie()
{
    const qint32 id = m_a->completa();
    m_a->allegato({.IDFatturaElettronica = id});
    m_a->aggiorna(QStringLiteral("DatiFatturaElettronica"), QStringLiteral("Cap"), QStringLiteral("4712"));
    m_f->apri();
    m_f->apriScheda(id);
    const auto prima = riga(id);

    m_f->finestra()->etcLabel_Click(33);

    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Anomalie"));
    QVERIFY(m_a->messaggi.ultima().testo.startsWith(QStringLiteral("Sono state riscontrate le seguenti anomalie:")));
    QCOMPARE(riga(id), prima);
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 1);
    QCOMPARE(fileIn(m_a->cartellaFE()), QStringList());
    QVERIFY(!m_f->controllo<QLabel>("etcLabel33")->isHidden());
}

// The card of a saved e-invoice keeps OK hidden, and a save then writes nothing.
void TestRegistroArchivio::schedaSalvataNonSiRiscrive()
{
    const qint32 id = m_a->completa();
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("DataCreazione"),
                  QStringLiteral("2024-03-15 09:00:00"));
    m_f->apri();
    m_f->apriScheda(id);
    QVERIFY(m_f->frame()->ButtonOK()->isHidden());
    const auto prima = riga(id);

    bool annulla = false;
    qint32 idRecord = id;
    m_f->finestra()->SchedaConferma(m_f->frame()->aDatis(), idRecord, annulla);

    QCOMPARE(idRecord, id);
    QCOMPARE(riga(id), prima);
    QCOMPARE(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo)
                 .Valore(QStringLiteral("SELECT COUNT(*) FROM DatiGenerali"))
                 .toInt(),
             0);
}

// The save has the invoice editor open behind the register read its list again.
void TestRegistroArchivio::elencoEditoreRiletto()
{
    const qint32 id = rigaEditore();
    const qint32 idFattura = m_a->idFattura;
    EditoreFinto editore(m_a->cartelle.programma());
    editore.show();
    QVERIFY(QTest::qWaitFor([&] { return editore.cornice->Inizializzato(); }, 10000));
    QCOMPARE(editore.righe(), 1);
    // A document stored meanwhile shows only once the editor's list is read again.
    AziendaFE::Documento altro;
    altro.NumeroDocumento = 13;
    m_a->documento(altro);
    QCOMPARE(editore.righe(), 1);

    m_f->apriNuova(idFattura, 2, false);
    QTRY_VERIFY_WITH_TIMEOUT(!nomeFile(id).isEmpty(), 20000);
    QCOMPARE(editore.righe(), 2);
}

// ---- Delete --------------------------------------------------------------------------------

void TestRegistroArchivio::eliminazioneRifiutataNelPacchetto()
{
    const qint32 id = m_a->completa();
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFileZip"),
                  QStringLiteral("IT01234567897_00009.zip"));
    scrivi(m_a->cartellaFE() + QStringLiteral("IT01234567897_0000A.xml"), "x");
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));

    m_f->comando(QStringLiteral("#CMD:Elimina"));

    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().testo,
             QStringLiteral("Operazione non consentita. Questo documento è incluso nel file "
                            "IT01234567897_00009.zip.\r\n"
                            "Ripetere l'operazione dopo aver eliminato il file zip associato dal menù Fattura "
                            "Elettronica -> Creazione / Invio Pacchetti verso SDI."));
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, Didascalia);
    QCOMPARE(nomeFile(id), QStringLiteral("IT01234567897_0000A.xml"));
    QVERIFY(QFile::exists(m_a->cartellaFE() + QStringLiteral("IT01234567897_0000A.xml")));
    QCOMPARE(m_f->frame()->Griglia()->model()->rowCount(), 1);
}

void TestRegistroArchivio::eliminazione_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::newRow("No") << quint8(tqSistema::vbNo);
    QTest::newRow("Sì") << quint8(tqSistema::vbYes);
}

// Only Yes deletes: the row stays, emptied, and its files go (the
// attachments' folder with them once empty).
void TestRegistroArchivio::eliminazione()
{
    QFETCH(quint8, risposta);
    const qint32 id = m_a->completa();
    scrivi(m_a->cartellaFE() + QStringLiteral("IT01234567897_0000A.xml"), "x");
    m_a->allegato({.IDFatturaElettronica = id});
    m_a->notifica({.IDFatturaElettronica = id});
    const QStringList fe = fileIn(m_a->cartellaFE());
    QCOMPARE(fe.size(), 2);
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({risposta});

    m_f->comando(QStringLiteral("#CMD:Elimina"));

    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().testo,
             QStringLiteral("Confermi l'eliminazione della fattura elettronica\r\n12 del 15/03/2024?"));
    QCOMPARE(m_a->messaggi.ultima().stile, 292);
    QCOMPARE(m_a->messaggi.ultima().titolo, Didascalia);
    QCOMPARE(m_a->conteggio(QStringLiteral("FattureElettroniche")), 1);
    const bool eliminata = risposta == tqSistema::vbYes;
    QCOMPARE(nomeFile(id), eliminata ? QString() : QStringLiteral("IT01234567897_0000A.xml"));
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), eliminata ? 0 : 1);
    QCOMPARE(m_a->conteggio(QStringLiteral("Notifiche")), eliminata ? 0 : 1);
    QCOMPARE(fileIn(m_a->cartellaFE()), eliminata ? QStringList() : fe);
    QCOMPARE(QFileInfo::exists(m_a->cartellaAllegati(42)), !eliminata);
    QCOMPARE(m_f->frame()->Griglia()->model()->rowCount(), eliminata ? 0 : 1);
}

// The question names the number as the list shows it: no blank before " del",
// also for a row whose empty suffix was stored as " ".
void TestRegistroArchivio::eliminazioneNumero_data()
{
    QTest::addColumn<QString>("coda"); // CodaDocumento as stored
    QTest::addColumn<QString>("numero");
    QTest::newRow("coda salvata come spazio") << " "
                                              << "12";
    QTest::newRow("coda di spazi") << "   "
                                   << "12";
    QTest::newRow("coda") << " /A"
                          << "12 /A";
    QTest::newRow("coda di integrazione") << "A/TD17"
                                          << "12A/TD17";
}

void TestRegistroArchivio::eliminazioneNumero()
{
    QFETCH(QString, coda);
    QFETCH(QString, numero);
    const qint32 id = m_a->completa();
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("CodaDocumento"), coda,
                  QStringLiteral("ID = ?"), {id});
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({quint8(tqSistema::vbNo)});

    m_f->comando(QStringLiteral("#CMD:Elimina"));

    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().testo, QStringLiteral("Confermi l'eliminazione della fattura elettronica\r\n") +
                                               numero + QStringLiteral(" del 15/03/2024?"));
}

// A deleted e-invoice leaves its row to the next save for the same invoice.
void TestRegistroArchivio::eliminataPoiRipresa()
{
    const qint32 id = m_a->completa();
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("CausaleDocumento"),
                  QStringLiteral("Servizi di marzo"));
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(nomeFile(id), QString());
    m_f->finestra()->close();
    delete m_f->finestra();

    m_f->apriNuova(m_a->idFattura, 2);
    QTRY_VERIFY_WITH_TIMEOUT(!nomeFile(id).isEmpty(), 20000);

    QCOMPARE(m_a->conteggio(QStringLiteral("FattureElettroniche")), 1);
    QCOMPARE(riga(id).value(QStringLiteral("CausaleDocumento")).toString(), QStringLiteral("Servizi di marzo"));
    QVERIFY(QFile::exists(m_a->cartellaFE() + nomeFile(id)));
}

// The delete's transaction runs first: when it fails the user is told, the
// row stays listed and every file stays.
void TestRegistroArchivio::eliminazioneFallitaSegnalata()
{
    const qint32 id = m_a->completa();
    scrivi(m_a->cartellaFE() + QStringLiteral("IT01234567897_0000A.xml"), "x");
    m_a->notifica({.IDFatturaElettronica = id});
    m_a->guasto(QStringLiteral("Notifiche"), QStringLiteral("DELETE"));
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({tqSistema::vbYes});

    m_f->comando(QStringLiteral("#CMD:Elimina"));

    QCOMPARE(m_a->messaggi.conteggio(), 2);
    QVERIFY(m_a->messaggi.ultima().testo.startsWith(
        QStringLiteral("Errore nell'azzeramento della Fattura Elettronica!\r\n")));
    QCOMPARE(nomeFile(id), QStringLiteral("IT01234567897_0000A.xml"));
    QCOMPARE(fileIn(m_a->cartellaFE()).size(), 2);
    QCOMPARE(m_f->frame()->Griglia()->model()->rowCount(), 1);
}

// ---- Views ---------------------------------------------------------------------------------

void TestRegistroArchivio::notificheRifiutateSuNuovaScheda()
{
    rigaEditore();
    m_f->apriNuova(m_a->idFattura, 0);
    QCOMPARE(m_f->frame()->SchedaInput(), quint8(0));

    m_f->comando(QStringLiteral("#CMD:Scheda2"));

    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().testo, QStringLiteral("Operazione non consentita in questo contesto!"));
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, Didascalia);
    QCOMPARE(m_f->frame()->SchedaInput(), quint8(0));
}

// The e-invoice that the invoice editor asks for opens once, on the list's first showing.
void TestRegistroArchivio::vaiAllaFatturaElettronica()
{
    const qint32 id = m_a->completa();
    m_a->registro({.NomeFile = QStringLiteral("IT01234567897_0000B.xml"), .ProgressivoInvio = "0000B"});
    mDittaInLinea::ValoreSessione(QStringLiteral("IDVaiFatturaElettronica"), id);

    m_f->apri();

    QCOMPARE(m_f->frame()->Visualizza(), 2);
    QCOMPARE(m_f->frame()->IDRecord(), id);
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDVaiFatturaElettronica")).toInt(), 0);
}

// ---- Print ---------------------------------------------------------------------------------

void TestRegistroArchivio::stampa_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<bool>("assoSoftware");
    QTest::addColumn<QString>("titolo"); // of the page the viewer renders
    QTest::newRow("scheda 1: foglio dello schema")
        << "#CMD:Stampa1" << false << "<title>Fattura elettronica tra privati (FPR12)</title>";
    QTest::newRow("scheda 2: foglio AssoSoftware") << "#CMD:Stampa2" << true << "<title>Fattura elettronica</title>";
}

// The stored file, with the stylesheet instruction of the card, as the print
// copy in the temporary folder, shown in the viewer.
void TestRegistroArchivio::stampa()
{
    QFETCH(QString, comando);
    QFETCH(bool, assoSoftware);
    QFETCH(QString, titolo);
    const qint32 id = m_a->completa();
    mFatturaElettronica::GeneraFatturaElettronica(id, false, 2);
    QVERIFY(QFile::exists(m_a->cartellaFE() + QStringLiteral("IT01234567897_0000A.xml")));
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));

    m_f->comando(comando);

    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(m_r->viste, QStringList{tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml")});
    const QString foglio = assoSoftware ? RendiXml::IndirizzoFoglioAssoSoftware()
                                        : m_a->cartelle.programma() + QStringLiteral("fatturaordinaria_v1.2.2.xsl");
    const QByteArray copia = m_r->contenuti.value(0);
    QCOMPARE(copia.count("<?xml-stylesheet"), 1);
    QVERIFY(copia.contains("<?xml-stylesheet type=\"text/xsl\" href=\"" + foglio.toUtf8() + "\"?>"));
    // The viewer renders it through that sheet.
    QString html;
    QVERIFY2(RendiXml::RendiXmlInMemoria(copia, html), qPrintable(html));
    QVERIFY(html.contains(titolo));
    QVERIFY(copia.contains("<ProgressivoInvio>0000A</ProgressivoInvio>"));
}

// A card still marked new (saved, the list not shown yet) is shown by the
// display generation, without checks and without reading the stored file.
void TestRegistroArchivio::stampaNuovaScheda()
{
    const qint32 id = rigaEditore();
    m_f->apriNuova(m_a->idFattura, 0);
    // A change: the print saves the card first.
    auto *tipo = m_f->controllo<QComboBox>("cmbTipoDocumento");
    tipo->setCurrentIndex(4);
    m_a->messaggi.rispondi({tqSistema::vbNo});

    m_f->comando(QStringLiteral("#CMD:Stampa1"));

    const QString nome = nomeFile(id);
    QVERIFY2(!nome.isEmpty(), qPrintable(m_a->messaggi.testi().join(QStringLiteral(" | "))));
    QVERIFY(m_f->finestra()->NuovaFattura());
    QCOMPARE(m_r->viste, QStringList{tqVersioni::CartellaTemp() + nome});
    QVERIFY(m_r->contenuti.value(0).contains("<?xml-stylesheet"));
    QVERIFY(m_r->contenuti.value(0).contains("<TipoDocumento>TD05</TipoDocumento>"));
}

void TestRegistroArchivio::stampaFileMancante_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("presente"); // a file written, relative to the company folder ("" none)
    QTest::newRow("file assente") << "IT01234567897_0000A.xml"
                                  << "";
    QTest::newRow("nome che esce dalla cartella") << "../esterno.xml"
                                                  << "esterno.xml";
    QTest::newRow("nome in una sottocartella") << "sotto/interno.xml"
                                               << "FatturePA/sotto/interno.xml";
    QTest::newRow("nessun nome") << ""
                                 << "";
}

// A missing file is told; a name that is not a plain name in its folder is never read.
void TestRegistroArchivio::stampaFileMancante()
{
    QFETCH(QString, nome);
    QFETCH(QString, presente);
    const qint32 id = m_a->completa();
    if (!presente.isEmpty())
        scrivi(m_a->cartellaAzienda() + presente, "<?xml version=\"1.0\"?><segreto/>");
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFile"), nome);

    m_f->comando(QStringLiteral("#CMD:Stampa1"));

    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().testo, QStringLiteral("File non trovato in \r\n") + m_a->cartellaFE());
    QCOMPARE(m_a->messaggi.ultima().stile, 64);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Fattura Elettronica"));
    QCOMPARE(m_r->viste, QStringList());
    QVERIFY(!QFile::exists(tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml")));
}

// ---- "Controllo" ---------------------------------------------------------------------------

void TestRegistroArchivio::controllo_data()
{
    QTest::addColumn<QString>("collegamento");
    QTest::addColumn<QString>("impostazione");
    QTest::addColumn<QString>("indirizzo"); // "" nothing opened
    QTest::addColumn<bool>("avviso");
    const QString percorso = QStringLiteral("/SdI2FatturaPAWeb/AccediAlServizioAction.do?pagina=controlla_fattura");
    QTest::newRow("impostato") << "#CMD:Controllo"
                               << "https://servizi.sdi.example"
                               << "https://servizi.sdi.example" + percorso << false;
    QTest::newRow("senza schema, barra finale") << "#CMD:Controllo"
                                                << "servizi.sdi.example/"
                                                << "https://servizi.sdi.example" + percorso << false;
    QTest::newRow("non impostato") << "#CMD:Controllo"
                                   << ""
                                   << "" << true;
    QTest::newRow("altre maiuscole") << "#CMD:controllo"
                                     << "https://servizi.sdi.example"
                                     << "" << false;
    QTest::newRow("collegamento di altro tipo") << "#DOC:Controllo"
                                                << "https://servizi.sdi.example"
                                                << "" << false;
}

void TestRegistroArchivio::controllo()
{
    QFETCH(QString, collegamento);
    QFETCH(QString, impostazione);
    QFETCH(QString, indirizzo);
    QFETCH(bool, avviso);
    if (!impostazione.isEmpty())
        Impostazioni::ScriviTesto(ChiaveFE, NomeIndirizzo, impostazione);
    m_f->apri();

    m_f->comando(collegamento);

    QCOMPARE(m_r->indirizzi, indirizzo.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(indirizzo)});
    QVERIFY2(m_a->messaggi.conteggio() == (avviso ? 1 : 0), qPrintable(m_a->messaggi.testi().join(" | ")));
    if (avviso) {
        QVERIFY(m_a->messaggi.ultima().testo.contains(NomeIndirizzo));
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
    }
    QCOMPARE(m_f->frame()->Visualizza(), 3);
}

// ---- End to end ----------------------------------------------------------------------------

// The invoice editor's "CreaFE" with the package at once: the real hand-over
// opens the register through the dispatcher, the new card confirms itself,
// the row is saved, the file generated and the package window asked for.
void TestRegistroArchivio::dallEditoreAlPacchetto()
{
    const qint32 id = rigaEditore();
    RegistroFinestre::Azzera();
    RegistraSdi([](const QString &nome, std::function<QWidget *(QWidget *)> fabbrica) {
        RegistroFinestre::Registra(nome, std::move(fabbrica));
    });
    QStringList comandi;
    QWidget *principale = &m_f->ambiente.principale;
    const auto precedente = tqComandi::ImpostaEsecutore([&](const QString &chiave, quint8) {
        comandi << chiave;
        if (chiave == QLatin1String("FatturaElettronica"))
            RegistroFinestre::Mostra(QStringLiteral("frmFatturaElettronica"), principale);
    });
    RegistroFinestreCaricate::Carica(&m_f->editore);
    mDittaInLinea::ValoreSessione(QStringLiteral("IDFatturaEmessaElettronica"), m_a->idFattura);
    mDittaInLinea::ValoreSessione(QStringLiteral("FEApriCreaZip"), quint8(1));

    const bool aperta = ServiziFatturazione::Attivi().AggiungiSchedaFatturaElettronica(false);
    QTRY_VERIFY_WITH_TIMEOUT(!nomeFile(id).isEmpty(), 20000);

    tqComandi::ImpostaEsecutore(precedente);
    QVERIFY(aperta);
    QCOMPARE(comandi, QStringList{QStringLiteral("FatturaElettronica")});
    QCOMPARE(m_r->pacchetti, 1);
    const QByteArray dati = leggi(m_a->cartellaFE() + nomeFile(id));
    QCOMPARE(mFatturaElettronica::DifettiSchema(dati), QStringList());
    QCOMPARE(m_a->conteggio(QStringLiteral("FattureElettroniche")), 1);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    if (QWidget *w = RegistroFinestre::Aperta(QStringLiteral("frmFatturaElettronica"))) {
        w->close();
        delete w;
    }
    ServiziFatturazione::Ripristina();
    RegistroFinestre::Azzera();
}

PROVA_MAIN(TestRegistroArchivio)
} // namespace tst_registroarchivio

#include "tst_registroarchivio.moc"
