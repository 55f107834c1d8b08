/*
 * Drives a one-card print dialog whose two check boxes choose between the intermediary's
 * declaration and a group's notice. The constructor builds the controls, InizializzaInput ties
 * them to the framework's data by object name, and SchedaCarica sets the starting choice and the
 * company count. On OK, SchedaValidate checks the signatory's fields and SchedaConferma gathers
 * companies, declaration and heading for the print. Apart from that path, SchedaVisualizza puts a
 * link into the side page, and the command it carries comes back through MenuComando.
 */
#include "sdi/frmElencoAziendeDelega.h"

#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "sdi/AziendeDelega.h"
#include "sdi/StampaAziendeDelega.h"
#include "shell/Avvio.h"
#include "shell/ServiziShell.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUrl>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Elenco Aziende con Delega Mandato");
// FrammentoElencoDeleghe spells this same command after "#Cmd:" in its link. The two texts must
// change together, or MenuComando no longer recognises the click.
const QString ComandoElencoDeleghe = QStringLiteral("ElencoDelegheFE");
// Index of the clickable label among those made by Etichetta; eventFilter finds the label again
// through etcLabel with this number. Indexes 0 to 6 are taken by the plain captions.
constexpr int LinkDelegaDiretta = 7;

constexpr int Larghezza = 9450;
constexpr int Altezza = 5700;

// The .controllo names must equal the object names set in the constructor, since
// ApplicaDefinizioni gets only the window and these names to pair data with controls.
const DefinizioneDato Definizioni[] = {
    {.n = frmElencoAziendeDelega::DatoIntermediario, .controllo = "chkIntermediario"},
    {.n = frmElencoAziendeDelega::DatoCodiceFiscale,
     .controllo = "txtIntermediario",
     .etichetta = "Codice fiscale intermediario",
     .tipoInput = cDato::InputCodiceFiscale},
    {.n = frmElencoAziendeDelega::DatoGruppo, .controllo = "chkGruppo"},
    {.n = frmElencoAziendeDelega::DatoComunicazioni,
     .controllo = "txtComunicazioni",
     .etichetta = "Comunicazioni",
     .lunghezza = 130},
    {.n = frmElencoAziendeDelega::DatoNominativo,
     .controllo = "txtNominativo",
     .etichetta = "Nominativo",
     .lunghezza = 100},
};

} // namespace

frmElencoAziendeDelega::frmElencoAziendeDelega(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmElencoAziendeDelega"),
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
    chkIntermediario = spunta("chkIntermediario", QStringLiteral("Intemediario"));
    chkGruppo = spunta("chkGruppo", QStringLiteral("Gruppo di aziende"));
    txtNominativo = testo("txtNominativo");
    txtIntermediario = testo("txtIntermediario");
    txtComunicazioni = testo("txtComunicazioni");
    txtNominativo->setProperty("Tag", QStringLiteral("*"));
    etcCount = new QLabel(corInput0);
    etcCount->setObjectName(QStringLiteral("etcCount"));

    // r moves on with the last widget of a row: the caption "Numero Aziende" and etcCount both
    // land in row 0, and only the r++ of the second opens row 1.
    int r = 0;
    g->addWidget(Etichetta(corInput0, 0, QStringLiteral("Numero Aziende ")), r, 0);
    g->addWidget(etcCount, r++, 1);
    g->addWidget(chkIntermediario, r, 0);
    g->addWidget(chkGruppo, r++, 1);
    g->addWidget(Etichetta(corInput0, 1, QStringLiteral("Nominativo")), r, 0);
    g->addWidget(txtNominativo, r++, 1, 1, 2);
    g->addWidget(Etichetta(corInput0, 2, QStringLiteral("Codice Fiscale")), r, 0);
    g->addWidget(txtIntermediario, r++, 1);
    g->addWidget(Etichetta(corInput0, 3, QStringLiteral("Note")), r, 0);
    g->addWidget(txtComunicazioni, r++, 1, 1, 2);
    g->setRowMinimumHeight(r++, 8);
    g->addWidget(Etichetta(corInput0, 4,
                           QStringLiteral("Per attivare la ricezione automatica delle fatture Elettroniche barrare la "
                                          "casella ")),
                 r++, 0, 1, 3);
    g->addWidget(Etichetta(corInput0, 5, QStringLiteral("Mandato / Delega per Fatture Elettroniche")), r++, 0, 1, 3);
    g->addWidget(
        Etichetta(corInput0, 6, QStringLiteral("eseguendo la voce di menù Modifica --> Dati Generali Azienda")), r++, 0,
        1, 3);
    QLabel *link = Etichetta(corInput0, LinkDelegaDiretta,
                             QStringLiteral("(elenco da integrare con le deleghe di tutti soggetti)"));
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
    // A QLabel with plain text emits no signal when clicked, so the mouse release has to be caught
    // in eventFilter.
    link->installEventFilter(this);
    g->addWidget(link, r++, 0, 1, 3);
    g->setColumnStretch(2, 1);
    // r is 10 here, one past the link's row 9. The empty row takes the spare height and keeps the
    // controls packed at the top.
    g->setRowStretch(r, 1);

    // Qt does not support an exception leaving a slot, hence SenzaEccezioni around both handlers.
    // toggled also fires when code changes a box, which is how one handler sets off the other.
    connect(chkIntermediario, &QCheckBox::toggled, this,
            [this] { tqSistema::SenzaEccezioni([this] { chkIntermediario_Click(); }); });
    connect(chkGruppo, &QCheckBox::toggled, this, [this] { tqSistema::SenzaEccezioni([this] { chkGruppo_Click(); }); });

    // Load: the side page shows no link until the card is shown.
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlElenco"), QString());

    CreaFrame();
}

frmElencoAziendeDelega::~frmElencoAziendeDelega() = default;

// ---- Frame events ------------------------------------------------------------------

void frmElencoAziendeDelega::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    // The base runs first, so that the count set afterwards, 5 for this card, is the one that
    // stands.
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    nInput = NumeroDati;
}

void frmElencoAziendeDelega::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
}

void frmElencoAziendeDelega::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo != tqFrame::Comando::Form || cComando.compare(ComandoElencoDeleghe, Qt::CaseInsensitive) != 0)
        return;
    // Set before the file is looked for: the command belongs to this window even when there is
    // nothing to open. Commands that fail the test above leave the flag as it came.
    AnnullaComando = true;
    // The file is looked up again at the click, because it may have gone since the link was built.
    const QString file = AziendeDelega::FileElencoDeleghe();
    if (!file.isEmpty() && QFileInfo(file).isFile())
        MainModulo::Servizi().ApriCollegamento(QUrl::fromLocalFile(file));
}

void frmElencoAziendeDelega::SchedaCarica(DatiScheda &, qint32 &, QString &, quint8 &)
{
    etcCount->setText(
        QString::number(AziendeDelega::Conteggio(tg::ConnessioneCondivisa(MainModulo::ConnessioneCatalogo))));
    // Every load starts on the intermediary's declaration.
    chkIntermediario->setChecked(true);
    // toggled fires only on a real change, so this line does not count on chkIntermediario_Click
    // having run for the box above.
    chkGruppo->setChecked(false);
}

void frmElencoAziendeDelega::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Nothing here is a record to save.
    lModificata = false;
}

void frmElencoAziendeDelega::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    // Checks of a single control pass straight through. With the group box chosen, the two texts
    // may stay empty.
    if (nControllo != tqFrame::TuttaLaScheda || !chkIntermediario->isChecked())
        return;
    // Tax code first, then name, stopping at the first empty one so that the user gets one message
    // at a time. Spaces alone count as empty, in line with the trimming done in SchedaConferma.
    for (const quint8 n : {DatoCodiceFiscale, DatoNominativo}) {
        auto *campo = n == DatoCodiceFiscale ? txtIntermediario : txtNominativo;
        if (!campo->text().trimmed().isEmpty())
            continue;
        tqSistema::Messaggio(QStringLiteral("Il campo ") + aDati[n].Etichetta() + QStringLiteral(" è obbligatorio!"),
                             tqSistema::vbCritical, windowTitle());
        if (campo->isEnabled() && campo->isVisible())
            campo->setFocus();
        Annulla = true;
        return;
    }
}

void frmElencoAziendeDelega::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    // The companies are read afresh at OK; SchedaCarica only counted them and kept no list.
    const QList<AziendeDelega::Azienda> aziende =
        AziendeDelega::Elenco(tg::ConnessioneCondivisa(MainModulo::ConnessioneCatalogo));
    if (aziende.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessuna azienda con delega!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    StampaAziendeDelega::Dichiarazione d;
    // The texts below are copied whichever box is checked, and may still hold what was typed
    // before the fields were disabled. This flag is what tells the two cases apart.
    d.intermediario = chkIntermediario->isChecked();
    d.nominativo = txtNominativo->text().trimmed();
    d.codiceFiscale = txtIntermediario->text().trimmed();
    d.comunicazioni = txtComunicazioni->text().trimmed();
    StampaAziendeDelega::Intestazione i;
    i.cartellaArchivi = tg::Percorso(tg::PercorsoArchivi);
    i.casella = ServiziAzienda::CodiceClienteIntermediario();
    i.intestatario = AziendeDelega::IntestatarioServizio();
    i.titolare = AziendeDelega::TitolareTrattamento();
    i.versione = tqVersioni::VersioneProgramma();
    // The print gets each company's tax data through the callback below. It captures ditte by
    // reference, so it must not outlive this function.
    const QString ditte = tg::Percorso(tg::PercorsoDitte);
    (void)StampaAziendeDelega::Stampa(this, aziende, d, i, [&ditte](const AziendeDelega::Azienda &a) {
        return AziendeDelega::DatiFiscali(ditte, a);
    });
}

void frmElencoAziendeDelega::SchedaVisualizza(DatiScheda &, qint32, quint8)
{
    AggiornaLinkElencoDeleghe();
}

// ---- The side page's link -------------------------------------------------------

QString frmElencoAziendeDelega::FrammentoElencoDeleghe()
{
    return QStringLiteral("<CENTER><H6>Scaricate il seguente</H6>"
                          "<a class=\"HelpComando\" style=\"text-decoration:none\" "
                          "href=\"javascript:EventoVB('#Cmd:ElencoDelegheFE','')\">"
                          "<H5>Elenco Deleghe elaborate</H5></a>"
                          "<H6>e verificate che tale elenco sia sincronizzato con quello prodotto dalla vostra "
                          "stampa</H6></CENTER>");
}

void frmElencoAziendeDelega::AggiornaLinkElencoDeleghe()
{
    // Without a file nothing is changed: the session value stays empty, as the constructor left
    // it, unless an earlier display of the card has already filled it.
    const QString file = AziendeDelega::FileElencoDeleghe();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlElenco"), FrammentoElencoDeleghe());
    // Has to follow the line that stores the fragment, or the macros would be resolved with the
    // previous value.
    Frame()->RisolviMacro();
}

// ---- Control events -----------------------------------------------------------------

void frmElencoAziendeDelega::chkIntermediario_Click()
{
    // The two boxes exclude each other.
    chkGruppo->setChecked(!chkIntermediario->isChecked());
    // When the choice comes back from the group, the setChecked above has already run
    // chkGruppo_Click, nested, and that has enabled the field again. Tested any earlier, the field
    // would still be disabled and would not get the focus.
    if (chkIntermediario->isChecked() && txtIntermediario->isEnabled() && txtIntermediario->isVisible())
        txtIntermediario->setFocus();
}

// The mutual calls end by themselves. Unchecking chkIntermediario checks chkGruppo, which runs
// this handler; it sets chkIntermediario to false, which it already is, so no further toggled is
// emitted.
void frmElencoAziendeDelega::chkGruppo_Click()
{
    const bool gruppo = chkGruppo->isChecked();
    chkIntermediario->setChecked(!gruppo);
    // A group's service list has no signatory.
    txtIntermediario->setEnabled(!gruppo);
    txtNominativo->setEnabled(!gruppo);
}

void frmElencoAziendeDelega::ApriDelegaDiretta()
{
    const QString indirizzo = AziendeDelega::IndirizzoDelegaDiretta();
    // StrictMode makes a malformed address invalid instead of having QUrl repair it.
    const QUrl url(indirizzo, QUrl::StrictMode);
    // Only web addresses are opened. A path such as "C:/modulo.pdf" parses with the scheme "c" and
    // ends in the message, like an empty setting.
    const QString schema = url.scheme().toLower();
    if (indirizzo.isEmpty() || !url.isValid() ||
        (schema != QLatin1String("https") && schema != QLatin1String("http"))) {
        tqSistema::Messaggio(QStringLiteral("L'indirizzo del modulo \"DelegaDiretta.pdf\" non è impostato: "
                                            "indicarlo nell'impostazione \"") +
                                 AziendeDelega::ImpostazioneDelegaDiretta + QStringLiteral("\" del programma."),
                             tqSistema::vbExclamation, windowTitle());
        return;
    }
    MainModulo::Servizi().ApriCollegamento(url);
}

bool frmElencoAziendeDelega::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease && oggetto == etcLabel[LinkDelegaDiretta]) {
        // The cast relies on the type tested just above: a MouseButtonRelease is delivered as a
        // QMouseEvent.
        const auto *clic = static_cast<QMouseEvent *>(evento);
        if (clic->button() == Qt::LeftButton)
            tqSistema::SenzaEccezioni([this] { ApriDelegaDiretta(); });
    }
    // The click is not swallowed: the base sees every event, the link's included.
    return FinestraRecord::eventFilter(oggetto, evento);
}
