/*
 * Collects a flow, a date range and a target folder on one card, then has the matching invoice
 * files packed into a zip. SchedaAzzera fills in the defaults, SchedaValidate refuses unusable
 * choices, and SchedaConferma wraps the run of EsportaFileFE with the showing and hiding of the
 * cancel button. The export runs on the interface thread and handles pending events between rows.
 * During those pauses a click or focus on the button can set m_annulla, the flag that the progress
 * callback turns into a stop.
 */
#include "sdi/frmEsportazioneFE.h"

#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/frmAttesa.h"
#include "common/tqSistema.h"
#include "companies/SfogliaCartelle.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

namespace tg = tqGestioneTabelle;
namespace ef = EsportazioneFE;

namespace {

const QString Didascalia = QStringLiteral("Esportazione Fatture Elettroniche");
// The smallest date of the range.
const QDate PrimaData(2019, 1, 1);
// Index of the caption above the folder field. Its tooltip repeats the chosen path, so
// SchedaAzzera and cmdSfoglia_Click must update both together.
constexpr int EtichettaCartella = 3;

constexpr int Larghezza = 9450;
constexpr int Altezza = 5250;

// The .controllo names must match the object names given in the constructor. Only the two dates
// are marked as required; the choice of a flow is checked by hand in SchedaValidate.
const DefinizioneDato Definizioni[] = {
    {.n = frmEsportazioneFE::DatoTarget, .controllo = "txtTarget", .etichetta = "Percorso destinazione"},
    {.n = frmEsportazioneFE::DatoEmesse, .controllo = "chkEmesse"},
    {.n = frmEsportazioneFE::DatoRicevute, .controllo = "chkRicevute"},
    {.n = frmEsportazioneFE::DatoIntegrazione, .controllo = "chkIntegrazione"},
    {.n = frmEsportazioneFE::DatoDataInizio,
     .controllo = "txtDataInizio",
     .etichetta = "Data Inizio",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
    {.n = frmEsportazioneFE::DatoDataFine,
     .controllo = "txtDataFine",
     .etichetta = "Data Fine",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
};

// Ends a folder with a slash so that a file name can be appended: "/dati" becomes "/dati/", and
// "/dati/" stays as it is. An empty text stays empty, because a lone slash would mean the root
// folder.
QString Cartella(QString c)
{
    if (!c.isEmpty() && !c.endsWith(QLatin1Char('/')))
        c += QLatin1Char('/');
    return c;
}

} // namespace

frmEsportazioneFE::frmEsportazioneFE(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmEsportazioneFE"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false,
                      .flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint},
                     parent)
{
    auto *scheda = new QGroupBox(this);
    corInput0 = scheda;
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);

    const auto spunta = [this](const char *nome, const QString &testo) {
        auto *c = new QCheckBox(testo, corInput0);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    const auto testo = [this](const char *nome) {
        auto *t = new QLineEdit(corInput0);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };
    const auto pulsante = [this](const char *nome, const QString &didascalia) {
        auto *p = new QPushButton(didascalia, corInput0);
        p->setObjectName(QString::fromLatin1(nome));
        return p;
    };
    chkEmesse = spunta("chkEmesse", QStringLiteral("Fatture Emesse"));
    chkRicevute = spunta("chkRicevute", QStringLiteral("Fatture Ricevute"));
    chkIntegrazione = spunta("chkIntegrazione", QStringLiteral("Fatture di Integrazione/AutoFatture"));
    chkEmesse->setProperty("Tag", QStringLiteral("*"));
    txtDataInizio = testo("txtDataInizio");
    txtDataFine = testo("txtDataFine");
    txtTarget = testo("txtTarget");
    // The path is not typed: it comes from SchedaAzzera or from the folder picker.
    txtTarget->setEnabled(false);
    cmdSfoglia = pulsante("cmdSfoglia", QStringLiteral("&Sfoglia"));
    cmdInterrompi = pulsante("cmdInterrompi", QStringLiteral("&Annulla Esportazione"));
    cmdInterrompi->setVisible(false);
    // The filter lets eventFilter see the button gain the focus, a second way to cancel besides
    // the click connected below.
    cmdInterrompi->installEventFilter(this);

    int r = 0;
    g->addWidget(Etichetta(corInput0, 0, QStringLiteral("Selezionare il Flusso Fatture")), r++, 0, 1, 4);
    g->addWidget(chkEmesse, r++, 0, 1, 4);
    g->addWidget(chkRicevute, r++, 0, 1, 4);
    g->addWidget(chkIntegrazione, r++, 0, 1, 4);
    g->addWidget(Etichetta(corInput0, 1, QStringLiteral("Filtro Fatture con data documento compresa tra")), r, 0);
    g->addWidget(txtDataInizio, r, 1);
    g->addWidget(Etichetta(corInput0, 2, QStringLiteral("e")), r, 2);
    g->addWidget(txtDataFine, r++, 3);
    g->addWidget(Etichetta(corInput0, EtichettaCartella,
                           QStringLiteral("Indicare la cartella dove si desidera memorizzare il file ZIP")),
                 r++, 0, 1, 4);
    g->addWidget(txtTarget, r, 0, 1, 3);
    g->addWidget(cmdSfoglia, r++, 3);
    g->addWidget(cmdInterrompi, r++, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(r, 1);

    connect(cmdSfoglia, &QPushButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { cmdSfoglia_Click(); }); });
    // The slot only raises the flag. The export stops when its callback next returns, not at the
    // moment of the click.
    connect(cmdInterrompi, &QPushButton::clicked, this, [this] { m_annulla = true; });

    CreaFrame();
    // Another export may follow: the window stays after its OK.
    Frame()->ContinuaSuConferma = true;
}

frmEsportazioneFE::~frmEsportazioneFE() = default;

// ---- Frame events ------------------------------------------------------------------

void frmEsportazioneFE::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    nInput = NumeroDati;
}

void frmEsportazioneFE::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    // The three flows belong together.
    aDati[DatoEmesse].DatiCollegati({&aDati[DatoRicevute], &aDati[DatoIntegrazione]});
    // Each box names the other two, so a further flow would have to be added to every one of these
    // lists, and to SchedaValidate and Flusso as well.
    aDati[DatoRicevute].DatiCollegati({&aDati[DatoEmesse], &aDati[DatoIntegrazione]});
    aDati[DatoIntegrazione].DatiCollegati({&aDati[DatoEmesse], &aDati[DatoRicevute]});
}

// Sets the defaults of a fresh card: the home folder, issued invoices, and a range from 01/01/2019
// up to today.
void frmEsportazioneFE::SchedaAzzera(DatiScheda &, QString &)
{
    // The user's home folder: no fixed drive of another system.
    const QString cartella = Cartella(QDir::homePath());
    txtTarget->setText(cartella);
    etcLabel[EtichettaCartella]->setToolTip(cartella);
    chkEmesse->setChecked(true);
    txtDataInizio->setText(DateItaliane::FormatoData(PrimaData));
    txtDataFine->setText(DateItaliane::FormatoData(Orologio::Oggi()));
}

void frmEsportazioneFE::SchedaModificata(DatiScheda &, bool &lModificata)
{
    lModificata = false;
}

void frmEsportazioneFE::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    // The checks below compare several fields with each other, so they wait for the validation of
    // the whole card.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    if (!chkEmesse->isChecked() && !chkRicevute->isChecked() && !chkIntegrazione->isChecked()) {
        tqSistema::Messaggio(QStringLiteral("È necessario selezionare il Flusso Fatture."), tqSistema::vbCritical,
                             windowTitle());
        chkEmesse->setFocus();
        Annulla = true;
        return;
    }
    const QDate dal = DateItaliane::LeggiData(txtDataInizio->text());
    const QDate al = DateItaliane::LeggiData(txtDataFine->text());
    for (const auto &[n, campo, giorno] :
         {std::tuple{DatoDataInizio, txtDataInizio, dal}, std::tuple{DatoDataFine, txtDataFine, al}}) {
        // A null QDate sorts before every valid one. Without isValid() an empty field would get
        // the message meant for early dates. 31/12/2018 is refused, while 01/01/2019 itself
        // passes.
        if (giorno.isValid() && giorno < PrimaData) {
            tqSistema::Messaggio(aDati[n].Etichetta() + QStringLiteral(" non può essere inferiore a ") +
                                     DateItaliane::FormatoData(PrimaData) + QStringLiteral("!"),
                                 tqSistema::vbCritical, windowTitle());
            campo->setFocus();
            Annulla = true;
            return;
        }
    }
    // Equal dates pass, which gives a range of one day.
    if (dal > al) {
        tqSistema::Messaggio(QStringLiteral("La Data Inizio non può essere maggiore della Data Fine."),
                             tqSistema::vbCritical, windowTitle());
        txtDataInizio->setFocus();
        Annulla = true;
    }
}

void frmEsportazioneFE::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    cmdInterrompi->setVisible(true);
    // Cleared after the button is shown, so that neither a cancellation left from an earlier run
    // nor a focus gained on being shown stops the new one.
    m_annulla = false;
    struct Nascondi
    {
        // The destructor hides the button however EsportaFileFE ends, by one of its early returns
        // or by an exception that passes through.
        QPushButton *p;
        ~Nascondi() { p->setVisible(false); }
    } nascondi{cmdInterrompi};
    EsportaFileFE();
}

// With Ricevute and Integrazione both checked the result is Ricevute. Integrazione is also the
// answer when no box is checked, a case that SchedaValidate turns away before the export.
ef::Flusso frmEsportazioneFE::Flusso() const
{
    if (chkEmesse->isChecked())
        return ef::Flusso::Emesse;
    if (chkRicevute->isChecked())
        return ef::Flusso::Ricevute;
    return ef::Flusso::Integrazione;
}

// ---- The export -------------------------------------------------------------------

void frmEsportazioneFE::EsportaFileFE()
{
    // Read once, so that source folder, archive name and rows all speak of the same flow even
    // though events are handled while the export runs.
    const ef::Flusso flusso = Flusso();
    const QString cDb = mDittaInLinea::ConnessioneAzienda;
    // Received invoices are taken from one folder; issued and integration ones share the other.
    const QString origine =
        tg::Percorso(flusso == ef::Flusso::Ricevute ? tg::PercorsoFattureFE : tg::PercorsoFatturePA);
    const QDate dal = DateItaliane::LeggiData(txtDataInizio->text());
    const QDate al = DateItaliane::LeggiData(txtDataFine->text());
    // The picker may return a folder without its final slash, which Cartella adds before the name.
    const QString archivio =
        Cartella(txtTarget->text()) + ef::NomeArchivio(mDittaInLinea::NomeAziendaInLinea(), flusso, dal, al);

    // The rows are read before the wait window opens; with none, the function ends without calling
    // Esporta.
    const QList<ef::Riga> righe = ef::Righe(cDb, flusso, dal, al);
    if (righe.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessuna fattura da esportare!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    ef::Esito esito;
    {
        struct Attesa
        {
            // Closes the wait window at the end of this block, by the normal way or by the return
            // in the catch. The outcome messages after the block therefore open without it.
            ~Attesa() { frmAttesa::Scarica(); }
        } attesa;
        frmAttesa::Istanza()->Msg(QStringLiteral("Attendere prego, elaborazione in corso..."), false, 2);
        // Lets the wait window paint itself before the long call starts.
        QCoreApplication::processEvents();
        try {
            esito = ef::Esporta(cDb, flusso, origine, archivio, righe, [this](const QString &cNome) {
                frmAttesa::Istanza()->Msg(QStringLiteral("Attendere prego, elaborazione file ") + cNome, false, 2);
                // The cancel button is seen between two rows.
                QCoreApplication::processEvents();
                // Returning false asks the export to stop; m_annulla may just have been set by the
                // events handled on the line above.
                return !m_annulla;
            });
        } catch (const Errore &e) {
            tqSistema::Messaggio(e.Descrizione(), tqSistema::vbExclamation, windowTitle());
            return;
        }
    }
    // Tested before the count, so that a run cancelled before the first copy is reported as
    // cancelled and not as a lack of invoices.
    if (esito.annullata) {
        tqSistema::Messaggio(QStringLiteral("Esportazione Fatture Annullata!"), tqSistema::vbExclamation,
                             windowTitle());
        return;
    }
    // Rows were found, yet none led to an exported invoice.
    if (esito.fatture == 0) {
        tqSistema::Messaggio(QStringLiteral("Nessuna fattura da esportare!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    // The number shown is asked of the archive itself, not taken from esito.fatture.
    tqSistema::Messaggio(QString::number(tqSistema::ContaFileZip(archivio)) +
                         QStringLiteral(" Fatture inserite nel file zip:\r\n") + archivio);
}

// ---- Control events -----------------------------------------------------------------

void frmEsportazioneFE::cmdSfoglia_Click()
{
    const QString cartella = SfogliaCartelle::Scegli(this, txtTarget->text());
    // An empty answer means that no folder was chosen; the previous one stays.
    if (cartella.isEmpty())
        return;
    txtTarget->setText(cartella);
    etcLabel[EtichettaCartella]->setToolTip(cartella);
}

bool frmEsportazioneFE::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The cancel button taking the focus (a click, a Tab) stops the export.
    if (oggetto == cmdInterrompi && evento->type() == QEvent::FocusIn)
        m_annulla = true;
    // The event goes on to the base class and is not consumed, so the button still reacts normally
    // to focus and clicks.
    return FinestraRecord::eventFilter(oggetto, evento);
}
