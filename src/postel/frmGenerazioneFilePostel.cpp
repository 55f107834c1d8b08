/*
 * Lets the user pick a range of invoices of one year, writes them to a Postel batch file, records
 * the batch and hands the file over by e-mail. The window has two cards, the batch and the
 * company's settings; the frame calls the Scheda methods, first to fill the cards, then to
 * validate and confirm them. Confirming the settings card saves it and goes back to the batch,
 * while confirming the batch card starts GeneraInvia. That run goes in a fixed order: check the
 * address, write the file, ask, record, send. The progressive number read in SchedaAzzera links
 * the steps, as it gives the batch character and goes into the recording.
 */
#include "postel/frmGenerazioneFilePostel.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "postel/FilePostel.h"
#include "postel/ImpostazioniInstallazionePostel.h"
#include "postel/InvioPostel.h"
#include "postel/LetturaPostel.h"
#include "postel/frmControlloSedi.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Generazione File");
const QString Acapo = QStringLiteral("\r\n");
const QString TitoloErrore = QStringLiteral("Errore!!!");

// The window's size in twips.
constexpr int Larghezza = 8400;
constexpr int Altezza = 6000;

// Descriptors.
enum : quint8 {
    // These values index aDati, so they must stay contiguous from 0; NumeroDati comes last and so
    // equals the number of descriptors, 9, which the constructor gives to the frame. A new field
    // goes before it and needs its entry in Definizioni.
    DatoDa = 0,
    DatoA,
    DatoAnno,
    DatoProva,
    DatoReale,
    DatoResponsabile,
    DatoTelefono,
    DatoFax,
    DatoNote,
    NumeroDati
};

// The cards.
constexpr quint8 SchedaLotto = 0;
constexpr quint8 SchedaConfigurazione = 1;

// Ties each descriptor to a control by object name, so a name here must match the one set in the
// constructor. Responsabile is not marked mandatory: SchedaValidate checks it when a batch is
// confirmed, which lets the settings card be saved without it.
const DefinizioneDato Definizioni[] = {
    {.n = DatoDa,
     .controllo = "txtDa",
     .etichetta = "Numero fattura iniziale",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9,
     .obbligatorio = true},
    {.n = DatoA,
     .controllo = "txtA",
     .etichetta = "Numero fattura finale",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9,
     .obbligatorio = true},
    {.n = DatoAnno,
     .controllo = "txtAnno",
     .etichetta = "Anno",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 4,
     .obbligatorio = true,
     .minimo = 2000},
    {.n = DatoProva, .controllo = "chkProva", .etichetta = "Invio lotto di prova"},
    {.n = DatoReale, .controllo = "chkReale", .etichetta = "Invio lotto reale"},
    {.n = DatoResponsabile, .controllo = "txtResponsabile", .etichetta = "Responsabile", .lunghezza = 50},
    {.n = DatoTelefono,
     .controllo = "txtTelefono",
     .etichetta = "Telefono",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 12},
    {.n = DatoFax, .controllo = "txtFax", .etichetta = "Fax", .tipoInput = cDato::InputCifre, .lunghezza = 12},
    {.n = DatoNote, .controllo = "txtNote", .etichetta = "Note", .lunghezza = 500},
};

// A length of 0 leaves Qt's own limit on the box. The fields bound to descriptors pass none, as
// their length stands in Definizioni.
QLineEdit *casella(QWidget *scheda, const char *nome, int lunghezza = 0)
{
    auto *t = new QLineEdit(scheda);
    t->setObjectName(QString::fromLatin1(nome));
    if (lunghezza > 0)
        t->setMaxLength(lunghezza);
    return t;
}

// Empty or non-numeric text gives 0, since toLongLong returns 0 when it fails. An empty first
// number therefore falls below a lowest invoice number of 1 in SchedaValidate.
qint64 numero(const QLineEdit *t)
{
    return t->text().trimmed().toLongLong();
}

} // namespace

frmGenerazioneFilePostel::frmGenerazioneFilePostel(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmGenerazioneFilePostel"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    // Input card 0: the last batch and the new one.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    QFont grassetto = font();
    grassetto.setBold(true);
    Etichetta(corInput0, 0, QStringLiteral("Ultimo invio"))->setFont(grassetto);
    Etichetta(corInput0, 5, QStringLiteral("Nuovo invio"))->setFont(grassetto);
    txtDa = casella(corInput0, "txtDa");
    txtA = casella(corInput0, "txtA");
    txtAnno = casella(corInput0, "txtAnno");
    chkProva = new QCheckBox(corInput0);
    chkProva->setObjectName(QStringLiteral("chkProva"));
    chkReale = new QCheckBox(corInput0);
    chkReale->setObjectName(QStringLiteral("chkReale"));
    // etcLabel[0] and etcLabel[5] can be placed here because the Etichetta calls above created
    // them; the other labels are created as they are placed.
    g0->addWidget(etcLabel[0], 0, 0, 1, 6);
    g0->addWidget(Etichetta(corInput0, 1, QStringLiteral("Nessun invio effettuato")), 1, 0, 1, 6);
    g0->addWidget(etcLabel[5], 2, 0, 1, 6);
    g0->addWidget(Etichetta(corInput0, 8, QStringLiteral("Lotto fatture dal numero")), 3, 0);
    g0->addWidget(txtDa, 3, 1);
    g0->addWidget(Etichetta(corInput0, 7, QStringLiteral("al numero")), 3, 2);
    g0->addWidget(txtA, 3, 3);
    g0->addWidget(Etichetta(corInput0, 6, QStringLiteral("anno ")), 3, 4);
    g0->addWidget(txtAnno, 3, 5);
    g0->addWidget(chkProva, 4, 0, 1, 6);
    g0->addWidget(chkReale, 5, 0, 1, 6);
    QLabel *attesa = Etichetta(corInput0, 11, QStringLiteral("Attendere prego, elaborazione in corso..."));
    attesa->setAlignment(Qt::AlignCenter);
    attesa->setFont(grassetto);
    attesa->hide();
    g0->addWidget(attesa, 6, 0, 1, 6);
    g0->setRowStretch(7, 1);
    g0->setColumnStretch(6, 1);

    // Input card 1: the company's Postel settings.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    txtResponsabile = casella(corInput1, "txtResponsabile");
    txtTelefono = casella(corInput1, "txtTelefono");
    txtFax = casella(corInput1, "txtFax");
    // Outside the descriptors: as long as their fields.
    txtPostel = casella(corInput1, "txtPostel", 6);
    txtConto = casella(corInput1, "txtConto", 12);
    txtNote = new QPlainTextEdit(corInput1);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->setTabChangesFocus(true);
    // Each entry joins the number of a label, its text and its box; the order of the entries is
    // the order of the rows. The label numbers are not in sequence, and other code reaches labels
    // by number, so they are not to be renumbered by position.
    const struct
    {
        int n;
        const char *testo;
        QWidget *controllo;
    } righe[] = {{2, "Responsabile", txtResponsabile},
                 {9, "Telefono", txtTelefono},
                 {4, "Fax", txtFax},
                 {3, "Codice Postel", txtPostel},
                 {10, "Numero C.C.P", txtConto}};
    int r = 0;
    for (const auto &riga : righe) {
        g1->addWidget(Etichetta(corInput1, riga.n, QString::fromUtf8(riga.testo)), r, 0);
        // The person's name may be long: its box grows with the window.
        g1->addWidget(riga.controllo, r, 1, 1, riga.controllo == txtResponsabile ? 2 : 1);
        ++r;
    }
    g1->addWidget(Etichetta(corInput1, 12, QStringLiteral("Note del bollettino")), r, 0, Qt::AlignTop);
    g1->addWidget(txtNote, r, 1, 1, 2);
    g1->setRowStretch(r, 1);
    // The layout of the slip mailing files, outside the descriptors as the code and the account.
    chkTracciatoZOV = new QCheckBox(QStringLiteral("Tracciato ZOV"), corInput1);
    chkTracciatoZOV->setObjectName(QStringLiteral("chkTracciatoZOV"));
    // r still points at the notes row after the loop, so it is advanced first to put the box on
    // the row below.
    g1->addWidget(chkTracciatoZOV, ++r, 1, 1, 2);
    g1->setColumnStretch(2, 1);

    // The signal is clicked, which setChecked does not emit. Each handler can therefore set the
    // other box without starting a chain of calls between the two.
    connect(chkProva, &QCheckBox::clicked, this, [this] { chkProva_Click(); });
    connect(chkReale, &QCheckBox::clicked, this, [this] { chkReale_Click(); });

    CreaFrame();
}

frmGenerazioneFilePostel::~frmGenerazioneFilePostel() = default;

// Builds a new archive object on the company's connection at each call, so nothing read earlier is
// kept here between uses.
ArchivioPostel frmGenerazioneFilePostel::Archivio() const
{
    return ArchivioPostel(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

QChar frmGenerazioneFilePostel::CarattereLotto() const
{
    return FilePostel::CarattereLotto(nProgressivoLotto);
}

// Depends on the Postel code now in the box and on the progressive number. GeneraInvia calls it
// once and passes the result on, so the file written, the file attached and the path shown in a
// failure message are the same.
QString frmGenerazioneFilePostel::PercorsoFile() const
{
    return tqVersioni::CartellaTemp() + FilePostel::NomeFile(txtPostel->text(), CarattereLotto());
}

// Takes the values from the controls, not from the last saved ones. RegistraLotto uses it too, so
// edits on the settings card that were never confirmed go along with the batch.
ImpostazioniPostel frmGenerazioneFilePostel::Impostazioni() const
{
    ImpostazioniPostel i;
    i.responsabile = txtResponsabile->text();
    i.telefono = txtTelefono->text();
    i.fax = txtFax->text();
    i.codicePostel = txtPostel->text();
    i.contoCorrente = txtConto->text();
    i.noteBollettino = txtNote->toPlainText();
    i.tracciatoZov = chkTracciatoZOV->isChecked();
    return i;
}

// ---- Frame events ------------------------------------------------------------------

void frmGenerazioneFilePostel::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
}

void frmGenerazioneFilePostel::SchedaAzzera(DatiScheda &aDati, QString &)
{
    chkProva->setText(QStringLiteral("Invio lotto di prova (") + ImpostazioniPostelInstallazione::Indirizzo(false) +
                      QLatin1Char(')'));
    chkReale->setText(QStringLiteral("Invio lotto reale (") + ImpostazioniPostelInstallazione::Indirizzo(true) +
                      QLatin1Char(')'));
    // setChecked does not emit clicked, so the handler is called by hand to clear the test box.
    // The real sending is thus the default each time the card is reset.
    chkReale->setChecked(true);
    chkReale_Click();
    aDati[DatoAnno].Valore(QString::number(Orologio::Oggi().year()));
    // These are the values for a company with no stored row: no earlier batch, progressive number
    // 1, empty code and account. They are set before reading, so nothing of a previous load
    // survives when Leggi finds no row.
    etcLabel[1]->setText(QStringLiteral("Nessun invio effettuato"));
    nProgressivoLotto = 1;
    cCodicePostel.clear();
    cContoCorrente.clear();

    const std::optional<RigaPostel> riga = Archivio().Leggi();
    if (riga) {
        etcLabel[1]->setText(QStringLiteral("Lotto fatture dal numero ") + QString::number(riga->primoNumeroLotto) +
                             QStringLiteral(" al numero ") + QString::number(riga->ultimoNumeroLotto) +
                             QStringLiteral(" anno ") + riga->anno);
        aDati[DatoResponsabile].Valore(riga->impostazioni.responsabile);
        aDati[DatoTelefono].Valore(riga->impostazioni.telefono);
        aDati[DatoFax].Valore(riga->impostazioni.fax);
        aDati[DatoNote].Valore(riga->impostazioni.noteBollettino);
        cCodicePostel = riga->impostazioni.codicePostel;
        cContoCorrente = riga->impostazioni.contoCorrente;
        nProgressivoLotto = riga->progressivoLotto;
    }
    // The code, the account and the layout box have no descriptor, so they are filled directly and
    // also when no row exists, which leaves them empty and unticked.
    txtPostel->setText(cCodicePostel);
    txtConto->setText(cContoCorrente);
    chkTracciatoZOV->setChecked(riga && riga->impostazioni.tracciatoZov);
}

void frmGenerazioneFilePostel::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // OK always runs; leaving the window never asks.
    lModificata = false;
}

void frmGenerazioneFilePostel::SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda)
{
    if (nTipo != tqFrame::Vista::SchedaInput)
        return;
    // OK on the settings card saves them alone: the batch's fields are not asked for there.
    const bool lotto = nScheda == SchedaLotto;
    for (quint8 d : {DatoDa, DatoA, DatoAnno})
        aDati[d].Obbligatorio(lotto);
}

// Acts on the check of the whole batch card and ignores single controls and the settings card. Say
// the year's invoices run from 10 to 250: a range from 5 stops at the minimum, 20 to 300 stops at
// the maximum, and 50 to 20 passes both limits and stops as a wrong interval. The first failure
// ends the check, so the user sees one message at a time.
void frmGenerazioneFilePostel::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    if (nControllo != tqFrame::TuttaLaScheda || Frame()->SchedaInput() != SchedaLotto)
        return;
    cDato &responsabile = aDati[DatoResponsabile];
    if (responsabile.Valore().toString().trimmed().isEmpty()) {
        // The missing field is on the other card, so that card is brought up before the message
        // and the focus; a box on a hidden card could not take the focus.
        Frame()->SchedaInput(SchedaConfigurazione);
        tqSistema::Messaggio(QStringLiteral("Il campo ") + responsabile.Etichetta() +
                                 QStringLiteral(" è obbligatorio!"),
                             tqSistema::vbCritical, TitoloErrore);
        Annulla = true;
        txtResponsabile->setFocus(Qt::OtherFocusReason);
        return;
    }
    const LetturaPostel lettura(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    const std::optional<std::pair<qint64, qint64>> numeri = lettura.NumeriDellAnno(int(numero(txtAnno)));
    // A year without invoices has no limits to compare with, so the card passes here and the run
    // itself reports that there is nothing to send.
    if (!numeri)
        return;
    QLineEdit *campo = nullptr;
    if (numero(txtDa) < numeri->first) {
        Frame()->SchedaInput(SchedaLotto);
        tqSistema::Messaggio(QStringLiteral("Valore minimo consentito: ") + QString::number(numeri->first),
                             tqSistema::vbCritical, TitoloErrore);
        campo = txtDa;
    } else if (numero(txtA) > numeri->second) {
        Frame()->SchedaInput(SchedaLotto);
        tqSistema::Messaggio(QStringLiteral("Valore massimo consentito: ") + QString::number(numeri->second),
                             tqSistema::vbCritical, TitoloErrore);
        campo = txtA;
    } else if (numero(txtDa) > numero(txtA)) {
        Frame()->SchedaInput(SchedaLotto);
        tqSistema::Messaggio(QStringLiteral("Intervallo numeri fattura errato!"), tqSistema::vbExclamation,
                             windowTitle());
        campo = txtDa;
    }
    // campo is set by exactly the branches that showed a message, so it serves both as the failure
    // flag and as the box to go back to.
    if (campo) {
        Annulla = true;
        campo->setFocus(Qt::OtherFocusReason);
    }
}

// The card on screen decides what OK means. On the settings card it stores the settings and
// returns to the batch without producing a file; a failure in SalvaImpostazioni is not caught
// here.
void frmGenerazioneFilePostel::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    if (Frame()->SchedaInput() == SchedaConfigurazione) {
        Archivio().SalvaImpostazioni(Impostazioni());
        cCodicePostel = txtPostel->text();
        cContoCorrente = txtConto->text();
        // True keeps the window open after the confirmation, as the user has yet to start the
        // batch.
        Frame()->ContinuaSuConferma = true;
        Frame()->SchedaInput(SchedaLotto);
        return;
    }
    GeneraInvia();
}

// ---- Control events -----------------------------------------------------------------

void frmGenerazioneFilePostel::chkProva_Click()
{
    // Each box takes the opposite of the one clicked, so exactly one is ticked after any click:
    // unticking the test box ticks the real one.
    chkReale->setChecked(!chkProva->isChecked());
}

void frmGenerazioneFilePostel::chkReale_Click()
{
    chkProva->setChecked(!chkReale->isChecked());
}

// ---- The run ---------------------------------------------------------------------

void frmGenerazioneFilePostel::MostraAttesa(bool visibile)
{
    etcLabel[11]->setVisible(visibile);
    if (visibile) {
        etcLabel[11]->repaint();
        // The run works on the interface thread, so the label would not show until the end without
        // this call. User input is held back meanwhile, so a second OK cannot start another run
        // inside this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void frmGenerazioneFilePostel::GeneraInvia()
{
    // Set before anything can go wrong: every exit up to the point where the file exists leaves
    // the window open, with the fields as typed, for another attempt.
    Frame()->ContinuaSuConferma = true;
    cCodicePostel = txtPostel->text();
    cContoCorrente = txtConto->text();
    const bool reale = chkReale->isChecked();
    const QString indirizzo = ImpostazioniPostelInstallazione::Indirizzo(reale);
    // Without the service's address nothing is written, recorded or sent.
    if (indirizzo.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Manca l'indirizzo e-mail Postel per l'invio ") +
                                 (reale ? QStringLiteral("reale") : QStringLiteral("di prova")) +
                                 QStringLiteral(": impostare il valore \"") +
                                 ImpostazioniPostelInstallazione::NomeIndirizzo(reale) +
                                 QStringLiteral("\" della sezione \"Postel\" delle impostazioni del programma."),
                             tqSistema::vbExclamation, windowTitle());
        return;
    }
    // Fixed after the code has been taken from the box and before the batch is recorded, so the
    // file name carries the progressive number this run started with.
    const QString percorso = PercorsoFile();
    Frame()->SchedaInput(SchedaLotto);
    MostraAttesa(true);

    // The batch files of earlier runs go.
    const QDir temp(tqVersioni::CartellaTemp());
    // Removes each .asc file of the temporary folder, hidden ones included, whatever its name. It
    // has to come before the new file is written, which goes in the same folder. A file that
    // cannot be removed is skipped without a message.
    for (const QString &nome : temp.entryList({QStringLiteral("*.asc")}, QDir::Files | QDir::Hidden))
        (void)QFile::remove(temp.filePath(nome));

    bool scritto = false;
    try {
        scritto = GeneraFilePostel(percorso);
    } catch (const std::exception &e) {
        MostraAttesa(false);
        tqSistema::Messaggio(QStringLiteral("Errore nella generazione del file!") + Acapo + CauseErrori::Eccezione(e),
                             tqSistema::vbCritical, windowTitle());
        return;
    }
    // On false GeneraFilePostel has already hidden the wait label and told the user why, so
    // nothing is added here.
    if (!scritto)
        return;

    // A file was produced: the window goes, whatever follows.
    Frame()->ContinuaSuConferma = false;
    MostraAttesa(false);
    const QString suffisso = reale ? QStringLiteral(" (invio definitivo)") : QStringLiteral(" (invio di prova)");
    // Any answer but yes ends the run with the file on disk and the batch unrecorded, so the
    // progressive number is not used up in the archive by this run.
    if (tqSistema::Messaggio(QStringLiteral("Il file è stato generato correttamente!") + Acapo +
                                 QStringLiteral("Vuoi inviarlo a ") + indirizzo + suffisso + QLatin1Char('?'),
                             tqSistema::vbYesNo + tqSistema::vbQuestion, windowTitle()) != tqSistema::vbYes)
        return;
    MostraAttesa(true);
    // Recording comes before sending, so a batch that cannot be recorded, for instance because it
    // already was, is never mailed. The opposite case, recorded but not sent, is handled in
    // InviaPosta.
    if (!RegistraLotto()) {
        MostraAttesa(false);
        return;
    }
    InviaPosta(percorso, indirizzo);
}

// Returns true once the file is written and false when it stopped with its own message. Exceptions
// from reading or writing are left to GeneraInvia, which hides the wait label and shows the cause.
bool frmGenerazioneFilePostel::GeneraFilePostel(const QString &percorso)
{
    const LetturaPostel lettura(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    LetturaPostel::Selezione selezione = lettura.Fatture(int(numero(txtAnno)), numero(txtDa), numero(txtA));
    // Both lists must be empty to say there are no invoices. A range whose customers all lack an
    // address has no usable invoice either, but it must reach the address dialog below.
    if (selezione.fatture.isEmpty() && selezione.incompleti.isEmpty()) {
        MostraAttesa(false);
        tqSistema::Messaggio(QStringLiteral("Nessuna fattura da inviare!"), tqSistema::vbExclamation, windowTitle());
        return false;
    }
    cClienti = LetturaPostel::TestoClienti(selezione.incompleti);
    // One incomplete customer is enough to stop the whole batch: with 40 usable invoices and 1
    // incomplete customer nothing is written, so no partial file exists to be sent by mistake.
    if (!cClienti.isEmpty()) {
        MostraAttesa(false);
        frmControlloSedi::Mostra(this, cClienti);
        return false;
    }

    FilePostel::LottoPostel lotto;
    lotto.responsabile = txtResponsabile->text();
    lotto.telefono = txtTelefono->text();
    lotto.fax = txtFax->text();
    // The code and account come from the copies GeneraInvia refreshed from the boxes just before,
    // so the content agrees with the file name, which is built from the same box.
    lotto.codicePostel = cCodicePostel;
    lotto.contoCorrente = cContoCorrente;
    lotto.carattereLotto = CarattereLotto();
    lotto.noteBollettino = txtNote->toPlainText();
    lotto.costanti = ImpostazioniPostelInstallazione::Costanti();
    lotto.studio = lettura.Studio(mDittaInLinea::CodiceAziendaInLinea());
    // The invoices are moved, not copied, so selezione.fatture must not be read after this line.
    lotto.fatture = std::move(selezione.fatture);
    FilePostel::Scrivi(percorso, lotto);
    return true;
}

bool frmGenerazioneFilePostel::RegistraLotto()
{
    LottoRegistrato lotto;
    lotto.primoNumero = numero(txtDa);
    lotto.ultimoNumero = numero(txtA);
    lotto.anno = txtAnno->text().trimmed();
    try {
        // Stores the range together with the settings and the progressive number loaded by
        // SchedaAzzera. Any failure becomes a message and a false result, so no exception leaves
        // this method for GeneraInvia, which calls it outside its own try block.
        Archivio().RegistraLotto(lotto, Impostazioni(), nProgressivoLotto);
    } catch (const Errore &e) {
        // A batch already recorded is told apart by its error number and shown as a plain notice
        // with the archive's own text; other errors are wrapped as a failed save.
        if (e.Numero() == ArchivioPostel::LottoGiaRegistrato)
            tqSistema::Messaggio(e.Descrizione(), tqSistema::vbExclamation, windowTitle());
        else
            tqSistema::Messaggio(ArchivioPostel::MessaggioSalvataggioFallito(e.Descrizione()), tqSistema::vbCritical,
                                 windowTitle());
        return false;
    } catch (const std::exception &e) {
        tqSistema::Messaggio(ArchivioPostel::MessaggioSalvataggioFallito(CauseErrori::Eccezione(e)),
                             tqSistema::vbCritical, windowTitle());
        return false;
    }
    return true;
}

// Runs last, with the file written and the batch recorded. Nothing is undone on failure: the
// message gives the reason and the path, so the file can still be sent by hand.
void frmGenerazioneFilePostel::InviaPosta(const QString &percorso, const QString &indirizzo)
{
    const PostaElettronica::Messaggio messaggio = InvioPostel::Messaggio(
        indirizzo, QStringLiteral("Invio fatture ") + mDittaInLinea::NomeAziendaInLinea(),
        QStringLiteral("Invio fatture dalla numero ") + txtDa->text() + QStringLiteral(" alla numero ") + txtA->text() +
            QStringLiteral(" per l'anno ") + txtAnno->text() + Acapo + QStringLiteral("Cordiali saluti"),
        {percorso});
    // The wait label goes before the hand-over, so it is not left on screen while the mail step
    // runs or reports its result.
    MostraAttesa(false);
    const PostaElettronica::Esito esito = InvioPostel::Invia(messaggio, this);
    // The batch stays recorded: a failed hand-over says why and where the file is.
    if (esito.nEsito == PostaElettronica::EsitoInvio::Fallito)
        tqSistema::Messaggio(QStringLiteral("Il lotto è stato registrato, ma il messaggio a ") + indirizzo +
                                 QStringLiteral(" non è stato inviato:") + Acapo + esito.cMotivo + Acapo +
                                 QStringLiteral("Il file è in ") + QDir::toNativeSeparators(percorso),
                             tqSistema::vbExclamation, windowTitle());
}
