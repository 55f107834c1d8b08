/*
 * Runs the accounting export from a window with two cards: card 0 holds the destination, the last
 * day and the progress, card 1 the company's codes and accounts. Loading fills the fields from the
 * stored configuration; OK on card 1 saves them and returns to card 0. On card 0, SchedaValidate
 * makes the checks of VerificaAvvio, and SchedaConferma stores the folder and starts
 * TrasferisciDati, which counts on those checks. The text fields are the shared state: the
 * summary, the checks and the transfer each read them afresh through Impostazioni.
 */
#include "exchange/frmEsportazioneDati.h"

#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/tqComandi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "companies/SfogliaCartelle.h"
#include "database/mDittaInLinea.h"
#include "exchange/TrasferimentoDati.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tg = tqGestioneTabelle;
namespace rc = RecordContabili;

namespace {

const QString Didascalia = QStringLiteral("Esportazione");
// In twips, like the sizes of the other windows on this base class: at 96 dpi 15 twips make a
// pixel, so 9600 by 6600 corresponds to 640 by 440.
constexpr int Larghezza = 9600;
constexpr int Altezza = 6600;

// The labels the window changes.
constexpr int EtichettaDestinazione = 0;
// These numbers are indexes into etcLabel and are passed to Etichetta in the constructor. The
// plain numbers used there (1, 2, 4 to 10) must stay clear of them.
constexpr int EtichettaAttesa = 3;
constexpr int EtichettaTipi = 11;
constexpr int EtichettaRiepilogo = 15;

const QString CrLf = QStringLiteral("\r\n");

// Ties each datum number to its field and input rules. The controllo texts repeat the object names
// given in the constructor, so a field renamed in one place must be renamed in the other. Only the
// date is mandatory here; a missing company code is handled by AbilitaEsporta, which disables OK.
const DefinizioneDato Definizioni[] = {
    {.n = frmEsportazioneDati::DatoTarget, .controllo = "txtTarget", .etichetta = "Percorso destinazione"},
    {.n = frmEsportazioneDati::DatoAl,
     .controllo = "txtAl",
     .etichetta = "Data massima movimenti da trasferire",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
    {.n = frmEsportazioneDati::DatoCodiceAzienda,
     .controllo = "txtCodiceAzienda",
     .etichetta = "Codice azienda in contabilità",
     .tipoInput = cDato::InputCodice,
     .lunghezza = 10,
     .maiuscolo = true,
     .senzaSpazi = true},
    {.n = frmEsportazioneDati::DatoAttivita,
     .controllo = "txtAttivita",
     .etichetta = "Numero attività",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 1},
    {.n = frmEsportazioneDati::DatoCausaleIncasso,
     .controllo = "txtCausaleIncasso",
     .etichetta = "Codice causale incassi",
     .lunghezza = 3,
     .maiuscolo = true,
     .senzaSpazi = true},
    {.n = frmEsportazioneDati::DatoCausaleFattura,
     .controllo = "txtCausaleFattura",
     .etichetta = "Codice causale fatture",
     .lunghezza = 3,
     .maiuscolo = true,
     .senzaSpazi = true},
    {.n = frmEsportazioneDati::DatoCausaleNoteCredito,
     .controllo = "txtCausaleNoteCredito",
     .etichetta = "Codice causale note credito",
     .lunghezza = 3,
     .maiuscolo = true,
     .senzaSpazi = true},
    {.n = frmEsportazioneDati::DatoContoFattura,
     .controllo = "txtContoFattura",
     .etichetta = "Conto Fatture",
     .lunghezza = 6,
     .maiuscolo = true,
     .senzaSpazi = true},
    {.n = frmEsportazioneDati::DatoContoNoteCredito,
     .controllo = "txtContoNoteCredito",
     .etichetta = "Conto Note di credito",
     .lunghezza = 6,
     .maiuscolo = true,
     .senzaSpazi = true},
    {.n = frmEsportazioneDati::DatoContoIncassi,
     .controllo = "txtContoIncassi",
     .etichetta = "Conto Incassi",
     .lunghezza = 6,
     .maiuscolo = true,
     .senzaSpazi = true},
};

// Gives a folder its final "/": "/home/u" becomes "/home/u/", and "/home/u/" stays as it is. Empty
// text stays empty, since adding the slash would turn it into the root folder.
QString Cartella(QString c)
{
    if (!c.isEmpty() && !c.endsWith(QLatin1Char('/')))
        c += QLatin1Char('/');
    return c;
}

// The lines of a refusal, each followed by CR LF.
QString Elenco(const QString &testa, const QStringList &righe)
{
    // The second CR LF leaves an empty line between the heading and the rows.
    QString t = testa + CrLf + CrLf;
    for (const QString &r : righe)
        t += r + CrLf;
    return t;
}

} // namespace

// The order matters: the cards and their fields are built first, CreaFrame follows, and the
// settings button comes last because it needs the frame's OK button and its parent.
frmEsportazioneDati::frmEsportazioneDati(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmEsportazioneDati"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    const auto testo = [](QWidget *scheda, const char *nome) {
        auto *t = new QLineEdit(scheda);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };

    // Card 0: the transfer.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    txtTarget = testo(corInput0, "txtTarget");
    // Only the folder choice writes the destination.
    txtTarget->setEnabled(false);
    // A disabled field would normally turn grey; the white background keeps the path looking like
    // ordinary content.
    txtTarget->setStyleSheet(QStringLiteral("QLineEdit:disabled { background: white; }"));
    cmdSfoglia = new QPushButton(QStringLiteral("&Sfoglia"), corInput0);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    txtAl = testo(corInput0, "txtAl");
    barProgress = new QProgressBar(corInput0);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    barProgress->hide();
    // Counts the grid rows. The increment stands on the last widget of each row, so the widgets
    // before it share the same number: the destination's label, field and button are all in row 0,
    // the date's label and field in row 1.
    int r = 0;
    g0->addWidget(Etichetta(corInput0, EtichettaDestinazione, QStringLiteral("Destinazione")), r, 0);
    g0->addWidget(txtTarget, r, 1, 1, 2);
    g0->addWidget(cmdSfoglia, r++, 3);
    g0->addWidget(Etichetta(corInput0, 1, QStringLiteral("Trasferimento movimenti fino al")), r, 0);
    g0->addWidget(txtAl, r++, 1);
    g0->addWidget(Etichetta(corInput0, 2, QStringLiteral("(saranno escluse le Fatture di Integrazione / AutoFatture)")),
                  r++, 0, 1, 4);
    g0->addWidget(Etichetta(corInput0, EtichettaTipi, QStringLiteral("Verranno esportati i seguenti dati")), r++, 0, 1,
                  4);
    g0->addWidget(Etichetta(corInput0, EtichettaRiepilogo, QStringLiteral("Dati da esportare")), r++, 0, 1, 4);
    g0->addWidget(Etichetta(corInput0, EtichettaAttesa,
                            QStringLiteral("Attendere prego, trasferimento dati contabilità in corso...")),
                  r++, 0, 1, 4);
    g0->addWidget(barProgress, r++, 0, 1, 4);
    g0->setColumnStretch(2, 1);
    // By now r is 7, one past the progress bar in row 6. Stretching that empty row takes up the
    // spare height and keeps the content at the top.
    g0->setRowStretch(r, 1);
    // Shown by TrasferisciDati for the length of a run only.
    etcLabel[EtichettaAttesa]->hide();
    etcLabel[EtichettaTipi]->setWordWrap(true);

    // Card 1: the settings.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    auto *azienda = new QGroupBox(QStringLiteral("Dati azienda"), corInput1);
    azienda->setObjectName(QStringLiteral("fraAzienda"));
    auto *ga = new QGridLayout(azienda);
    txtCodiceAzienda = testo(azienda, "txtCodiceAzienda");
    txtAttivita = testo(azienda, "txtAttivita");
    ga->addWidget(Etichetta(azienda, 4, QStringLiteral("Codice azienda in contabilità")), 0, 0);
    ga->addWidget(txtCodiceAzienda, 0, 1);
    ga->addWidget(Etichetta(azienda, 5, QStringLiteral("Numero attività")), 1, 0);
    ga->addWidget(txtAttivita, 1, 1);
    ga->setColumnStretch(2, 1);
    auto *movimenti = new QGroupBox(QStringLiteral("Dati registrazione movimenti"), corInput1);
    movimenti->setObjectName(QStringLiteral("fraMovimenti"));
    auto *gm = new QGridLayout(movimenti);
    txtCausaleFattura = testo(movimenti, "txtCausaleFattura");
    txtContoFattura = testo(movimenti, "txtContoFattura");
    txtCausaleNoteCredito = testo(movimenti, "txtCausaleNoteCredito");
    txtContoNoteCredito = testo(movimenti, "txtContoNoteCredito");
    txtCausaleIncasso = testo(movimenti, "txtCausaleIncasso");
    txtContoIncassi = testo(movimenti, "txtContoIncassi");
    // Heads column 2, the accounts; column 1 holds the matching codes, so each row below pairs the
    // code and the account of one kind of movement.
    gm->addWidget(Etichetta(movimenti, 6, QStringLiteral("Conto")), 0, 2);
    gm->addWidget(Etichetta(movimenti, 7, QStringLiteral("Codice causale per fatture")), 1, 0);
    gm->addWidget(txtCausaleFattura, 1, 1);
    gm->addWidget(txtContoFattura, 1, 2);
    gm->addWidget(Etichetta(movimenti, 8, QStringLiteral("Codice causale note credito")), 2, 0);
    gm->addWidget(txtCausaleNoteCredito, 2, 1);
    gm->addWidget(txtContoNoteCredito, 2, 2);
    gm->addWidget(Etichetta(movimenti, 9, QStringLiteral("Codice causale per incassi")), 3, 0);
    gm->addWidget(txtCausaleIncasso, 3, 1);
    gm->addWidget(txtContoIncassi, 3, 2);
    gm->setColumnStretch(3, 1);
    g1->addWidget(azienda, 0, 0);
    g1->addWidget(movimenti, 1, 0);
    g1->setRowStretch(2, 1);

    // An exception must not leave a slot and reach the Qt event loop, hence the wrapper.
    connect(cmdSfoglia, &QPushButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { cmdSfoglia_Click(); }); });
    // Sent when the field loses the focus or Enter is pressed, so a value is not rewritten while
    // it is being typed.
    connect(txtAttivita, &QLineEdit::editingFinished, this, [this] { NormalizzaAttivita(); });

    CreaFrame();

    // "&Ok" of the settings stands exactly over the frame's OK.
    QPushButton *ok = Frame()->ButtonOK();
    // It shares the parent of the frame's OK, so the geometry of one can be copied to the other
    // without converting coordinates.
    cmdButton = new QPushButton(QStringLiteral("&Ok"), ok->parentWidget());
    cmdButton->setObjectName(QStringLiteral("cmdButton"));
    cmdButton->hide();
    // Lets eventFilter follow the OK button when the layout moves or resizes it.
    ok->installEventFilter(this);
    connect(cmdButton, &QPushButton::clicked, this, [this] {
        tqSistema::SenzaEccezioni([this] {
            // A failed save is reported here and the settings card stays in view, because
            // SalvaImpostazioni changes card only as its last step.
            try {
                SalvaImpostazioni();
            } catch (const std::exception &e) {
                Segnala(e);
            }
        });
    });
}

frmEsportazioneDati::~frmEsportazioneDati() = default;

// Built at each call on the company connection of that moment, so the window holds no archive
// between operations.
ArchivioEsportazioneDati frmEsportazioneDati::Archivio() const
{
    return ArchivioEsportazioneDati(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// Reads the fields and not the stored configuration, so edits not yet saved count too. The
// activity number is normalized here as well, because the field may not have sent editingFinished
// yet.
rc::Impostazioni frmEsportazioneDati::Impostazioni() const
{
    rc::Impostazioni i;
    i.codiceAzienda = txtCodiceAzienda->text();
    i.attivita = ArchivioEsportazioneDati::NormalizzaAttivita(txtAttivita->text());
    i.causaleFatture = txtCausaleFattura->text();
    i.causaleNoteCredito = txtCausaleNoteCredito->text();
    i.causaleIncassi = txtCausaleIncasso->text();
    i.contoFatture = txtContoFattura->text();
    i.contoNoteCredito = txtContoNoteCredito->text();
    i.contoIncassi = txtContoIncassi->text();
    return i;
}

// ---- Frame events ------------------------------------------------------------------

void frmEsportazioneDati::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    // Set after the base call, which receives the same reference and could otherwise overwrite it.
    nInput = NumeroDati;
}

void frmEsportazioneDati::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    // Set on the closing field of each card: the date on card 0, the collections account on card
    // 1.
    aDati[DatoAl].PulsanteInvio(true);
    aDati[DatoContoIncassi].PulsanteInvio(true);
    Frame()->ButtonOK()->setText(QStringLiteral("&Esporta"));
    AllineaPulsante();
}

void frmEsportazioneDati::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &)
{
    // The names accepted from this window's menu. Other commands are left untouched, with no
    // message.
    static const QStringList controlli = {QStringLiteral("ControlloRubrica"), QStringLiteral("ControlloFatture"),
                                          QStringLiteral("ControlloNoteCredito"), QStringLiteral("ControlloIncassi")};
    if (nTipo == tqFrame::Comando::Form && controlli.contains(cComando))
        tqComandi::EseguiComando(cComando, 0);
}

void frmEsportazioneDati::SchedaAzzera(DatiScheda &aDati, QString &)
{
    // The user's home folder: no drive of another system.
    aDati[DatoTarget].Valore(Cartella(QDir::homePath()));
    etcLabel[EtichettaDestinazione]->setToolTip(txtTarget->text());
}

void frmEsportazioneDati::SchedaCarica(DatiScheda &aDati, qint32 &, QString &, quint8 &)
{
    Frame()->ButtonOK()->setText(QStringLiteral("&Esporta"));
    // Without a stored configuration the fields keep what the cleared card gave them, with the
    // home folder as destination.
    if (const auto c = Archivio().LeggiConfigurazione()) {
        const rc::Impostazioni &i = c->impostazioni;
        aDati[DatoCodiceAzienda].Valore(i.codiceAzienda);
        aDati[DatoAttivita].Valore(i.attivita);
        aDati[DatoCausaleIncasso].Valore(i.causaleIncassi);
        aDati[DatoCausaleFattura].Valore(i.causaleFatture);
        aDati[DatoCausaleNoteCredito].Valore(i.causaleNoteCredito);
        aDati[DatoContoIncassi].Valore(i.contoIncassi);
        aDati[DatoContoFattura].Valore(i.contoFatture);
        aDati[DatoContoNoteCredito].Valore(i.contoNoteCredito);
        // A stored folder that is empty keeps the proposal of the cleared card.
        if (!c->cartella.trimmed().isEmpty())
            aDati[DatoTarget].Valore(c->cartella);
        // Taken from the field after the value is set, so the tip shows the path actually in use.
        etcLabel[EtichettaDestinazione]->setToolTip(txtTarget->text());
    }
    // Today is proposed at each load; the date is not part of the stored configuration.
    aDati[DatoAl].Valore(DateItaliane::FormatoData(Orologio::Oggi()));
    // Has to follow the loading above, because it looks at the company code now in the field.
    AbilitaEsporta();
}

void frmEsportazioneDati::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Answers "not modified" whatever the fields hold: the settings are saved by their own OK and
    // the folder when a transfer is confirmed.
    lModificata = false;
}

void frmEsportazioneDati::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (Frame()->SchedaInput() == 1) {
        // OK on the settings stores them and goes back to the transfer.
        SalvaImpostazioni();
        // Cancelling here keeps the frame from going on to SchedaConferma, so saving the settings
        // does not start a transfer.
        Annulla = true;
        return;
    }
    // The start checks query the archive and can open messages, so they wait for the validation of
    // the whole card and are not made for a single field.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    if (!VerificaAvvio())
        Annulla = true;
}

void frmEsportazioneDati::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    // Stored before the run, so the folder is proposed again next time even if the transfer fails.
    Archivio().SalvaCartella(txtTarget->text());
    etcLabel[EtichettaTipi]->hide();
    TrasferisciDati();
}

void frmEsportazioneDati::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8 nScheda)
{
    if (nTipo != tqFrame::Vista::SchedaInput)
        return;
    // On card 1 the settings button covers the frame's OK; on card 0 it is hidden and the OK
    // below, "Esporta", can be clicked again.
    cmdButton->setVisible(nScheda == 1);
    AllineaPulsante();
    NormalizzaAttivita();
    // The rest describes the coming transfer and belongs to card 0 only.
    if (nScheda != 0)
        return;
    Frame()->ButtonOK()->setText(QStringLiteral("&Esporta"));
    QString tipi;
    // Without a company code no transfer is possible, and the text says so in place of the list.
    if (!txtCodiceAzienda->text().isEmpty()) {
        tipi = QStringLiteral("Verranno trasferiti i seguenti tipi di documenti:") + CrLf;
        // A kind whose code is empty is left out: with codes for invoices and collections but none
        // for credit notes, the list has two lines.
        if (!txtCausaleFattura->text().isEmpty())
            tipi += QStringLiteral("- Movimenti di tipo Fattura") + CrLf;
        if (!txtCausaleNoteCredito->text().isEmpty())
            tipi += QStringLiteral("- Movimenti di tipo Nota di credito") + CrLf;
        if (!txtCausaleIncasso->text().isEmpty())
            tipi += QStringLiteral("- Movimenti di tipo Incasso") + CrLf;
    } else {
        tipi = QStringLiteral("Non è possibile effettuare il trasferimento poichè non è stato inserito il codice "
                              "azienda in contabilità.");
    }
    etcLabel[EtichettaTipi]->setText(tipi);
    MostraDatiDaEsportare();
}

// ---- The window's own steps ----------------------------------------------------------

void frmEsportazioneDati::MostraDatiDaEsportare()
{
    QLabel *riepilogo = etcLabel[EtichettaRiepilogo];
    const bool codice = !txtCodiceAzienda->text().isEmpty();
    riepilogo->setVisible(codice);
    // This also runs each time the window is activated, so it must cope with a closed company
    // database; it then leaves the earlier text in place.
    if (!codice || !tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda))
        return;
    riepilogo->setText(Archivio().Riepilogo(Impostazioni()));
}

// Errors are left to the caller. As the save comes before the last two steps, a failure leaves
// both the OK button and the current card as they were.
void frmEsportazioneDati::SalvaImpostazioni()
{
    // Done first so that the field shows the same activity number that is stored.
    NormalizzaAttivita();
    ArchivioEsportazioneDati::Configurazione c;
    c.impostazioni = Impostazioni();
    // The configuration is saved as a whole, so the folder on card 0 is stored along with the
    // settings.
    c.cartella = txtTarget->text();
    Archivio().SalvaConfigurazione(c);
    AbilitaEsporta();
    Frame()->SchedaInput(0);
}

// Typing does not call this: the state is brought up to date after loading and after saving, so a
// code just typed enables the export once it is saved.
void frmEsportazioneDati::AbilitaEsporta()
{
    Frame()->ButtonOK()->setEnabled(!txtCodiceAzienda->text().isEmpty());
}

void frmEsportazioneDati::NormalizzaAttivita()
{
    const QString a = ArchivioEsportazioneDati::NormalizzaAttivita(txtAttivita->text());
    // setText moves the cursor and clears the undo history, so the field is written only when the
    // text really changes.
    if (a != txtAttivita->text())
        txtAttivita->setText(a);
}

// Raising matters as much as the geometry: the two buttons overlap, and the one on top gets the
// clicks. The tests allow calls made while one of them does not exist yet.
void frmEsportazioneDati::AllineaPulsante()
{
    if (cmdButton && Frame() && Frame()->ButtonOK()) {
        cmdButton->setGeometry(Frame()->ButtonOK()->geometry());
        cmdButton->raise();
    }
}

// Stops at the first obstacle and shows its message, so SchedaValidate only has to cancel. The
// folder comes first because it needs no query; each archive check then returns the rows to
// correct, and an empty list means it passed.
bool frmEsportazioneDati::VerificaAvvio()
{
    // Every destination is checked: an existing folder.
    const QString cartella = txtTarget->text().trimmed();
    // isDir is false for a missing path and also for a path that names a file.
    if (cartella.isEmpty() || !QFileInfo(cartella).isDir()) {
        tqSistema::Messaggio(QStringLiteral("La cartella di destinazione non esiste!"), tqSistema::vbCritical,
                             windowTitle());
        // A button that is hidden or disabled cannot take the focus.
        if (cmdSfoglia->isEnabled() && cmdSfoglia->isVisible())
            cmdSfoglia->setFocus();
        return false;
    }
    // Read from the same field that TrasferisciDati uses, so the checks cover the same last day as
    // the transfer.
    const QDate massima = DateItaliane::LeggiData(txtAl->text());
    ArchivioEsportazioneDati archivio = Archivio();
    if (const QStringList d = archivio.DocumentiSenzaSiglaIva(massima); !d.isEmpty()) {
        tqSistema::Messaggio(Elenco(QStringLiteral("Prima di procedere all'esportazione è necessario controllare "
                                                   "(eliminare e reinserire) le seguenti fatture prive della Sigla "
                                                   "Iva:"),
                                    d),
                             tqSistema::vbCritical, QStringLiteral("Avvertimento"));
        return false;
    }
    if (const QStringList s = archivio.SigleSenzaContabilita(massima); !s.isEmpty()) {
        tqSistema::Messaggio(Elenco(QStringLiteral("Prima di procedere all'esportazione è necessario compilare il "
                                                   "campo 'Sigla iva in contabilità' per le seguenti sigle iva:"),
                                    s),
                             tqSistema::vbCritical, QStringLiteral("Avvertimento"));
        return false;
    }
    // What the fixed-width records cannot hold is never cut: the start is refused.
    if (const QStringList e = archivio.Eccedenze(Impostazioni(), massima); !e.isEmpty()) {
        tqSistema::Messaggio(Elenco(QStringLiteral("Prima di procedere all'esportazione è necessario correggere i "
                                                   "seguenti dati, che non possono essere trasferiti in contabilità:"),
                                    e),
                             tqSistema::vbCritical, QStringLiteral("Avvertimento"));
        return false;
    }
    return true;
}

void frmEsportazioneDati::TrasferisciDati()
{
    QLabel *attesa = etcLabel[EtichettaAttesa];
    // A QProgressBar with both limits at 0 shows a busy animation; 0 to 1 gives an empty bar until
    // the first progress call sets the real total.
    barProgress->setRange(0, 1);
    barProgress->setValue(0);
    attesa->show();
    barProgress->show();
    // The transfer runs on the interface's own thread, so without this the label and the bar would
    // not be painted before it starts. User input is held back so that a click cannot start a
    // second export or close the window midway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    TrasferimentoDati run(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), Impostazioni(),
                          txtTarget->text(), DateItaliane::LeggiData(txtAl->text()));
    // Capturing this is enough: run is local and Esegui calls back only before it returns, while
    // the window still exists.
    run.ImpostaAvanzamento([this](int fatto, int totale) {
        // The maximum goes first because QProgressBar ignores a value outside its range: with the
        // initial 0 to 1, a call with 2 of 250 would otherwise not move the bar.
        barProgress->setMaximum(totale);
        barProgress->setValue(fatto);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The outcome is told once the marks are stored or dropped: no
    // transaction waits on the message.
    TrasferimentoDati::Esito esito;
    try {
        esito = run.Esegui();
    } catch (const Errore &e) {
        // Hidden before the message opens, so the text asking to wait does not stay behind it.
        attesa->hide();
        barProgress->hide();
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical, windowTitle());
        return;
    }
    attesa->hide();
    barProgress->hide();
    // When the run only completed an interrupted one it wrote nothing new, so the user gets a
    // different message and must start again for a new export.
    tqSistema::Messaggio(esito.ripristinato ? TrasferimentoDati::MessaggioRipristino
                                            : TrasferimentoDati::MessaggioEsito,
                         tqSistema::vbInformation, windowTitle());
}

// ---- Window and control events ------------------------------------------------------

void frmEsportazioneDati::cmdSfoglia_Click()
{
    const QString cartella = SfogliaCartelle::Scegli(this, txtTarget->text());
    // An empty answer leaves the destination and its tip as they were.
    if (cartella.isEmpty())
        return;
    txtTarget->setText(Cartella(cartella));
    etcLabel[EtichettaDestinazione]->setToolTip(txtTarget->text());
}

// Activation can come before the frame is initialized; the summary waits for that, since it is
// computed from the fields.
void frmEsportazioneDati::changeEvent(QEvent *evento)
{
    FinestraRecord::changeEvent(evento);
    // Back from an export-mark window, the summary follows the marks.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && Frame() && Frame()->Inizializzato())
        tqSistema::SenzaEccezioni([this] { MostraDatiDaEsportare(); });
}

void frmEsportazioneDati::closeEvent(QCloseEvent *evento)
{
    FinestraRecord::closeEvent(evento);
    // Undoes the disabling that AbilitaEsporta may have left on the OK button, but only when the
    // close is accepted: if the window stays open, so does the block on exporting without a
    // company code.
    if (evento->isAccepted() && Frame())
        Frame()->ButtonOK()->setEnabled(true);
}

// Qt has already applied the new geometry when it sends Move or Resize, so AllineaPulsante copies
// the current one. The event still goes on to the base class, and the OK button handles it as
// usual.
bool frmEsportazioneDati::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (Frame() && oggetto == Frame()->ButtonOK() &&
        (evento->type() == QEvent::Move || evento->type() == QEvent::Resize || evento->type() == QEvent::Show))
        AllineaPulsante();
    return FinestraRecord::eventFilter(oggetto, evento);
}
