/*
 * Prepares the surroundings a framed window needs in a test and removes them afterwards.
 * AmbienteFinto and CartellaFrame replace process-wide state in their constructors (the registered
 * environment, the window registry, the program path, the open connection) and undo it in their
 * destructors, so they must outlive the window under test. CartellaFrame builds the database,
 * opens it as dbProva and writes rows and menu pages for the frame to find. HostProva then creates
 * its controls, hands itself to a frame and logs the callbacks, with answers taken from its
 * options and scripts.
 */
#include "FrameDiProva.h"

#include "common/Percorsi.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "database/mStruttureMDB.h"
#include "framework/RegistroFinestreCaricate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace tqGestioneTabelle;

// ---- AmbienteFinto ----------------------------------------------------------

AmbienteFinto::AmbienteFinto() : m_precedente(tqAmbiente::Registra(this))
{
    principale.setObjectName(QStringLiteral("frmMain"));
    // Emptied before the main window is entered, so that windows left by an earlier test are not
    // counted and the count starts from principale alone.
    RegistroFinestreCaricate::Azzera();
    RegistroFinestreCaricate::ImpostaPrincipale(&principale);
}

AmbienteFinto::~AmbienteFinto()
{
    m_altre.clear();
    // Members are destroyed only after this body, so principale still exists while the registry
    // lets go of it. Restoring the previous environment last lets nested instances unwind in
    // reverse order.
    RegistroFinestreCaricate::Azzera();
    tqAmbiente::Registra(m_precedente);
}

void AmbienteFinto::finestreCaricate(int n)
{
    while (RegistroFinestreCaricate::Conteggio() < n - 1) {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(QStringLiteral("frmAltra%1").arg(m_altre.size()));
        RegistroFinestreCaricate::Carica(w.get());
        // The move transfers ownership of the widget, not the widget itself, so the pointer just
        // given to the registry remains valid.
        m_altre.push_back(std::move(w));
    }
}

void AmbienteFinto::ImpostaPannelloAccesso(const QString &cTesto, bool lVisibile)
{
    testoPannello = cTesto;
    pannelloVisibile = lVisibile;
    // Counts calls, not changes: writing the same text twice adds 2. Hiding the panel through
    // NascondiPannelloAccesso neither counts nor clears the text.
    ++scritturePannello;
}

void AmbienteFinto::NascondiPannelloAccesso()
{
    pannelloVisibile = false;
}

// ---- CartellaFrame ----------------------------------------------------------

CartellaFrame::CartellaFrame()
{
    // Percorso sets the new path and returns the old one, which the destructor needs to put back.
    m_programmaPrecedente = Percorso(PercorsoProgramma, percorso());
    // copiaPagina and scriviPagina do not create this folder, so it has to exist before either is
    // called.
    QDir().mkpath(percorso() + QStringLiteral("Menu"));
    using namespace mStruttureMDB;
    // CreaCampo names no table: fields go to the one last opened by CreaTabella, until
    // ChiudiTabellaDef. The structure is closed before ApriDatabase opens the same database as a
    // connection.
    ApriStruttura(percorso(), QStringLiteral("Prova"));
    CreaTabella(QStringLiteral("Rubrica"));
    CreaCampo(QStringLiteral("ID"), {}, dbLong, 0, false, false, {}, {}, true);
    CreaCampo(QStringLiteral("Codice"), {}, dbLong, 0, false, false, {}, {}, false);
    CreaCampo(QStringLiteral("RagioneSociale"), {}, dbText, 80, true, false, {}, {}, false);
    CreaCampo(QStringLiteral("ChiaveRicerca"), {}, dbText, 80, true, false, {}, {}, false);
    CreaCampo(QStringLiteral("CodiceFiscale"), {}, dbText, 16, true, false, {}, {}, false);
    CreaCampo(QStringLiteral("Fido"), {}, dbCurrency, 0, false, false, {}, {}, false);
    CreaCampo(QStringLiteral("Attivo"), {}, dbBoolean, 0, false, false, {}, {}, false);
    CreaCampo(QStringLiteral("DataInserimento"), {}, dbDate, 0, false, false, {}, {}, false);
    ChiudiTabellaDef();
    CreaTabella(QStringLiteral("SigleIva"));
    CreaCampo(QStringLiteral("ID"), {}, dbLong, 0, false, false, {}, {}, true);
    CreaCampo(QStringLiteral("Codice"), {}, dbText, 5, true, false, {}, {}, false);
    CreaCampo(QStringLiteral("Descrizione"), {}, dbText, 60, true, false, {}, {}, false);
    ChiudiTabellaDef();
    ChiudiStruttura();
    // A constructor has no result to return, and no test could go on without the connection, so
    // the whole test program is stopped.
    if (!ApriDatabase(0, QStringLiteral("Prova"), QStringLiteral("dbProva"), percorso()))
        qFatal("database di prova non aperto");
}

CartellaFrame::~CartellaFrame()
{
    // Closes whatever is open, including what the frame or a test opened, and not just dbProva.
    // Tables go before the connections they were opened on. Both must be done here, because m_dir
    // deletes the folder right after this body and some platforms do not delete open files.
    for (const QString &t : NomiTabelleAperte())
        ChiudiTabella(t);
    for (const QString &c : NomiConnessioniAperte())
        ChiudiDatabase(c);
    // If there was no previous path, the root is set, so that the program path does not keep
    // pointing into the deleted folder.
    Percorso(PercorsoProgramma, m_programmaPrecedente.isEmpty() ? QStringLiteral("/") : m_programmaPrecedente);
}

void CartellaFrame::copiaPagina(const QString &nome)
{
    const QString destinazione = percorso() + QStringLiteral("Menu/") + nome;
    // QFile::copy refuses to overwrite, so an earlier page of the same name must go first. The
    // result is ignored because usually there is nothing to remove.
    QFile::remove(destinazione);
    // A failing QVERIFY marks the test as failed but returns only from this helper; the calling
    // test carries on.
    QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_FIXTURES "/Menu/") + nome, destinazione));
}

void CartellaFrame::scriviPagina(const QString &nome, const QMap<QString, QString> &dichiarazioni, const QString &corpo)
{
    QString testo = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Prova</title></head>"
                                   "<body>\n<div style=\"display:none\">\n");
    // Only the values are escaped, as with the ampersand in "&Conferma"; ids and corpo go in as
    // they are. The two-argument form of arg fills both places in one pass, so a percent sign in a
    // value, such as the width 100%, is never taken for a placeholder.
    for (auto it = dichiarazioni.constBegin(); it != dichiarazioni.constEnd(); ++it)
        testo += QStringLiteral("<span id=\"%1\">%2</span>\n").arg(it.key(), it.value().toHtmlEscaped());
    testo += QStringLiteral("</div>\n<input type=\"hidden\" id=\"txtInterfaceVB\" value=\"\"/>\n") + corpo +
             QStringLiteral("\n</body></html>\n");
    QFile f(percorso() + QStringLiteral("Menu/") + nome);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is flushed and closed when f goes out of scope, so the page is complete on disk
    // once the method returns.
    f.write(testo.toUtf8());
}

int CartellaFrame::aggiungiCliente(int codice, const QString &ragioneSociale, const QString &codiceFiscale,
                                   qint64 fidoCentesimi, bool attivo)
{
    Connessione &c = ConnessioniAperte(QStringLiteral("dbProva"));
    // Currency is built from raw units of a ten-thousandth, hence cents times 100: 12.50 is 1250
    // cents and 125000 raw. The insertion date is the same for each row, which keeps results
    // repeatable.
    c.Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, CodiceFiscale, Fido, Attivo, "
                            "DataInserimento) VALUES (?,?,?,?,?,?,?)"),
             {codice, ragioneSociale, tqGestioneStringhe::NormalizzaTesto(ragioneSociale, true), codiceFiscale,
              QVariant::fromValue(Currency::daGrezzo(fidoCentesimi * 100)), attivo, QDate(2024, 5, 17)});
    return c.Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

int CartellaFrame::aggiungiSigla(const QString &codice, const QString &descrizione)
{
    Connessione &c = ConnessioniAperte(QStringLiteral("dbProva"));
    c.Esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione) VALUES (?,?)"), {codice, descrizione});
    return c.Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

// ---- HostProva --------------------------------------------------------------

HostProva::HostProva(const Opzioni &opzioni) : m_opzioni(opzioni)
{
    setObjectName(opzioni.nome);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(800, 533); // 12000 x 8000 twips at 96 dpi
    dbgElenco = new QTableView(this);
    dbgElenco->setObjectName(QStringLiteral("dbgElenco"));

    corInput0 = new QGroupBox(QStringLiteral("Progetto"), this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    txtCodice = new QLineEdit(corInput0);
    txtCodice->setObjectName(QStringLiteral("txtCodice"));
    txtCodice->setGeometry(10, 10, 100, 22);
    txtRagioneSociale = new QLineEdit(corInput0);
    txtRagioneSociale->setObjectName(QStringLiteral("txtRagioneSociale"));
    txtRagioneSociale->setGeometry(120, 10, 200, 22);
    grdInput0 = new QTableWidget(3, 2, corInput0);
    grdInput0->setObjectName(QStringLiteral("grdInput0"));
    grdInput0->setGeometry(10, 40, 300, 120);
    // Same rectangle as grdInput0 and created after it, so the inner card covers the grid when
    // shown.
    corScheda0 = new QFrame(corInput0);
    corScheda0->setObjectName(QStringLiteral("corScheda0"));
    corScheda0->setGeometry(10, 40, 300, 120);
    auto *txtInterno = new QLineEdit(corScheda0);
    txtInterno->setObjectName(QStringLiteral("txtInterno"));
    // A child hidden explicitly stays hidden when its parent is shown; without this the inner card
    // would appear together with card 0.
    corScheda0->hide();

    corInput1 = new QFrame(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    chkAttivo = new QCheckBox(QStringLiteral("Attivo"), corInput1);
    chkAttivo->setObjectName(QStringLiteral("chkAttivo"));
    cmbTipo = new QComboBox(corInput1);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    // The stored number is not the position: the empty entry at index 0 carries 255, and index 1
    // carries 0. Being the first one added, the empty entry is also the initial choice.
    cmbTipo->addItem(QString(), 255);
    cmbTipo->addItem(QStringLiteral("Cliente"), 0);
    cmbTipo->addItem(QStringLiteral("Fornitore"), 1);
    cmbTipo->move(0, 30);

    if (opzioni.schedaStampa) {
        corStampa0 = new QFrame(this);
        corStampa0->setObjectName(QStringLiteral("corStampa0"));
        // Kept in no member, so a test reaches this field by its object name through corStampa0.
        auto *txtDalCodice = new QLineEdit(corStampa0);
        txtDalCodice->setObjectName(QStringLiteral("txtDalCodice"));
    }
    frame = new tqExplorerBar(this, this);
}

HostProva::~HostProva() = default;

bool HostProva::attendiAvvio(int millisecondi)
{
    QElapsedTimer t;
    t.start();
    // Keeps events flowing until the frame reports that it is ready or the time is up; the caller
    // has to check the result.
    while (!frame->Inizializzato() && t.elapsed() < millisecondi)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return frame->Inizializzato();
}

void HostProva::CampoRicercaFocus()
{
    eventi << QStringLiteral("CampoRicercaFocus");
}

void HostProva::CampoRicercaLostFocus()
{
    eventi << QStringLiteral("CampoRicercaLostFocus");
}

void HostProva::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    eventi << QStringLiteral("InizializzaForm");
    cDatabase = m_opzioni.database;
    nInput = m_opzioni.nInput;
}

void HostProva::InizializzaInput(DatiScheda &aDati)
{
    eventi << QStringLiteral("InizializzaInput(%1)").arg(aDati.Conteggio());
    // With fewer than four slots nothing is bound at all, not even the slots that exist: nInput =
    // 3 leaves the three of them without controls. This keeps the indexes below within range.
    if (!m_opzioni.legaDati || aDati.Conteggio() < 4)
        return;
    aDati[0].ControlloAssociato(txtCodice);
    aDati[0].Etichetta(QStringLiteral("Codice"));
    aDati[1].ControlloAssociato(txtRagioneSociale);
    aDati[1].Etichetta(QStringLiteral("Ragione sociale"));
    aDati[2].ControlloAssociato(chkAttivo);
    aDati[3].ControlloAssociato(cmbTipo);
}

void HostProva::MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando)
{
    eventi << QStringLiteral("MenuComando(%1,%2,%3)").arg(nTipo).arg(cComando).arg(nScheda);
    if (suMenuComando)
        suMenuComando(nTipo, cComando, nScheda, AnnullaComando);
}

void HostProva::SchedaAzzera(DatiScheda &, QString &cIntestazione)
{
    eventi << QStringLiteral("SchedaAzzera(%1)").arg(cIntestazione);
}

void HostProva::SchedaCarica(DatiScheda &, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda)
{
    // Nothing is read from the database here, and the id, heading and card go back unchanged.
    eventi << QStringLiteral("SchedaCarica(%1,%2,%3)").arg(IDRecord).arg(cIntestazione).arg(nScheda);
}

void HostProva::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8 nScheda)
{
    eventi << QStringLiteral("SchedaVisualizza(%1,%2)").arg(nTipo).arg(nScheda);
}

void HostProva::SelezioneValidate(qint32 IDRecord, bool &Annulla, qint32 Operazione)
{
    eventi << QStringLiteral("SelezioneValidate(%1,%2)").arg(IDRecord).arg(Operazione);
    if (suSelezioneValidate)
        suSelezioneValidate(IDRecord, Annulla, Operazione);
}

void HostProva::VisualizzaBrowse(bool &Visible)
{
    eventi << QStringLiteral("VisualizzaBrowse");
    // Read on each call, so a test can change grigliaVisibile while the window is open and the
    // next request sees it.
    Visible = grigliaVisibile;
}

void HostProva::SchedaInternaVisualizza(DatiScheda &, quint8 nScheda, qint32 nOperazione, bool &Annulla)
{
    eventi << QStringLiteral("SchedaInternaVisualizza(%1,%2)").arg(nScheda).arg(nOperazione);
    if (suSchedaInternaVisualizza)
        suSchedaInternaVisualizza(nScheda, nOperazione, Annulla);
}

void HostProva::SchedaInternaElimina(DatiScheda &, quint8 nScheda, bool &)
{
    eventi << QStringLiteral("SchedaInternaElimina(%1)").arg(nScheda);
}

void HostProva::SchedaInternaAnnulla(DatiScheda &, quint8 nScheda, bool)
{
    eventi << QStringLiteral("SchedaInternaAnnulla(%1)").arg(nScheda);
}
