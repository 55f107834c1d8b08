/*
 * Collects a year, a range of numbers, one kind of document and a folder name, then builds a
 * consultation folder from the matching documents. SchedaAzzera fills in the proposals,
 * SchedaValidate checks year, destination and folder name, and SchedaConferma reads the documents,
 * asks for consent and passes them with their parameters to CartellaConsultazione::Crea.
 * SchedaConferma relies on SchedaValidate having refused an existing folder, as it makes no such
 * check itself. The boxes, their descriptors and the Filtro values share one order, which has to
 * change in all these places together.
 */
#include "archiving/frmCartellaConsultazione.h"

#include "archiving/CartellaConsultazione.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "einvoice/tqGestioneStringheXML.h"
#include "einvoice/tqVisteXML.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "sdi/TestiRegistroFE.h"
#include "shell/Edizione.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace sa = SelezioneArchiviazione;

namespace {

const QString Didascalia = QStringLiteral("Creazione Cartella di Consultazione");
const QString Acapo = QStringLiteral("\r\n");

constexpr int Larghezza = 9000;
constexpr int Altezza = 6900;
constexpr int EtichettaTarget = 4;

// Ties each entry number to a control through its object name, so a name changed here must change
// where the control is made too. The first three numbers come from the base class; this window's
// own start at DatoCartella, 3.
const DefinizioneDato Definizioni[] = {
    {.n = frmCartellaConsultazione::DatoAnno,
     .controllo = "txtAnno",
     .etichetta = "Anno Fatture",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 4,
     .obbligatorio = true,
     .minimo = 2002,
     .controllaAllUscita = true},
    {.n = frmCartellaConsultazione::DatoDal,
     .controllo = "txtDal",
     .etichetta = "Fattura iniziale",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9},
    {.n = frmCartellaConsultazione::DatoAl,
     .controllo = "txtAl",
     .etichetta = "Fattura finale",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9},
    {.n = frmCartellaConsultazione::DatoCartella,
     .controllo = "txtCartella",
     .etichetta = "Nome Cartella",
     .lunghezza = 150},
    {.n = frmCartellaConsultazione::DatoTarget, .controllo = "txtTarget"},
    {.n = frmCartellaConsultazione::DatoFiltroTutti, .controllo = "ChkFiltroTUTTI"},
    {.n = frmCartellaConsultazione::DatoFiltroPrimaNumerazione, .controllo = "ChkFiltroPRIMANUMERAZIONE"},
    {.n = frmCartellaConsultazione::DatoFiltroSecondaNumerazione, .controllo = "ChkFiltroSECONDANUMERAZIONE"},
    {.n = frmCartellaConsultazione::DatoFiltroIntegrazione, .controllo = "ChkFiltroINTEGRAZIONE"},
    {.n = frmCartellaConsultazione::DatoFiltroIntegrazione2, .controllo = "ChkFiltroINTEGRAZIONE2"},
    {.n = frmCartellaConsultazione::DatoFiltroNoteCredito, .controllo = "ChkFiltroNOTECREDITO"},
};

// The six boxes, in the order of the kinds.
const struct
{
    // The object name, equal to controllo in Definizioni.
    const char *nome;
    const char *didascalia;
} Filtri[sa::NumeroFiltri] = {
    {"ChkFiltroTUTTI", "Nessun Filtro - Tutte le fatture e/o Note di Credito"},
    {"ChkFiltroPRIMANUMERAZIONE", "Solo Prima Numerazione"},
    {"ChkFiltroSECONDANUMERAZIONE", "Solo Seconda Numerazione"},
    {"ChkFiltroINTEGRAZIONE", "Solo Fatture di Integrazione (Prima Numerazione)"},
    {"ChkFiltroINTEGRAZIONE2", "Solo Fatture di Integrazione (Seconda Numerazione)"},
    {"ChkFiltroNOTECREDITO", "Solo Note di Credito"},
};

} // namespace

frmCartellaConsultazione::frmCartellaConsultazione(QWidget *parent)
    : FinestraDocumentiAnno({.nome = QStringLiteral("frmCartellaConsultazione"),
                             .didascalia = Didascalia,
                             .larghezza = Larghezza,
                             .altezza = Altezza,
                             .numeroDati = NumeroDati,
                             .elenco = false},
                            parent)
{
    auto *g = new QGridLayout(corInput0);
    // The build helpers return the next free row, and r carries it on, so controls can be inserted
    // without renumbering those below.
    int r = CostruisciNumeri(g, 0);
    for (int i = 0; i < sa::NumeroFiltri; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(Filtri[i].didascalia), corInput0);
        c->setObjectName(QString::fromLatin1(Filtri[i].nome));
        // Qt does not support exceptions leaving a slot, so the recount, which may have to query
        // the database, runs inside the wrapper.
        connect(c, &QCheckBox::toggled, this, [this] { tqSistema::SenzaEccezioni([this] { AggiornaConteggio(); }); });
        m_filtri[size_t(i)] = c;
        g->addWidget(c, r++, 0, 1, 6);
    }
    txtCartella = new QLineEdit(corInput0);
    txtCartella->setObjectName(QStringLiteral("txtCartella"));
    // Lets eventFilter see the box lose the focus and clean the name.
    txtCartella->installEventFilter(this);
    g->addWidget(Etichetta(corInput0, 3, QStringLiteral("Nome della cartella da creare")), r++, 0, 1, 6);
    g->addWidget(txtCartella, r++, 0, 1, 6);
    r = CostruisciDestinazione(g, r, EtichettaTarget, QStringLiteral("Percorso dove memorizzare la cartella"));
    etcMessaggio = NuovaEtichettaNominata("etcMessaggio", true);
    g->addWidget(etcMessaggio, r++, 0, 1, 6);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    g->setRowStretch(r, 1);

    // Comes last, after the controls above have been made and named.
    CompletaFinestra();
}

frmCartellaConsultazione::~frmCartellaConsultazione() = default;

void frmCartellaConsultazione::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    // Set after the base call so that this window's count stands: DatoCartella is 3 and eight
    // entries start there, which makes NumeroDati 11.
    nInput = NumeroDati;
}

void frmCartellaConsultazione::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    // Each box is linked to the other five, in the order of their descriptors.
    for (int i = DatoFiltroTutti; i <= DatoFiltroNoteCredito; ++i) {
        QList<cDato *> altri;
        for (int j = DatoFiltroTutti; j <= DatoFiltroNoteCredito; ++j)
            if (j != i)
                altri << &aDati[j];
        aDati[i].DatiCollegati(altri);
    }
}

void frmCartellaConsultazione::SchedaAzzera(DatiScheda &, QString &)
{
    // Must come first: the folder name below is built from the text of txtAnno. Year 2020 gives a
    // name such as "FE-2020 - 01234567890 - ALFA SRL".
    ProponiValori();
    m_filtri[0]->setChecked(true);
    txtCartella->setText(QStringLiteral("FE-") + txtAnno->text() + QStringLiteral(" - ") +
                         mDittaInLinea::IdCodiceAzienda() + QStringLiteral(" - ") +
                         mDittaInLinea::NomeAziendaInLinea());
    // Called explicitly because a box that was already ticked emits no toggled signal, and the
    // count would then stay that of the earlier entries.
    AggiornaConteggio();
}

sa::Filtro frmCartellaConsultazione::FiltroCorrente() const
{
    std::array<bool, sa::NumeroFiltri> spunte{};
    // The pointers start as null and are filled one at a time by the constructor, so a box not
    // made yet counts as not ticked.
    for (int i = 0; i < sa::NumeroFiltri; ++i)
        spunte[size_t(i)] = m_filtri[size_t(i)] && m_filtri[size_t(i)]->isChecked();
    return sa::FiltroScelto(spunte);
}

void frmCartellaConsultazione::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // While a build is running no validation passes, which also keeps a second one from being
    // confirmed.
    if (InCorso()) {
        Annulla = true;
        return;
    }
    // Two calls matter here: the one for the year alone, which stops after AnnoValido, and the one
    // for the whole card, which goes on to the folder. Other single fields pass without a check.
    if (nControllo != DatoAnno && nControllo != tqFrame::TuttaLaScheda)
        return;
    if (!AnnoValido()) {
        Annulla = true;
        return;
    }
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    if (!DestinazioneValida(QStringLiteral("Il Percorso di Destinazione non esiste!"))) {
        Annulla = true;
        return;
    }
    // Cleaned again here, since the card can be confirmed while the box still has the focus and
    // eventFilter has not run. The checks below must see the name that will really be created.
    PulisciNomeCartella();
    const QString nome = txtCartella->text();
    // A name made of nothing but characters a file name cannot hold may end up empty after the
    // cleaning, so this test has to follow it.
    if (nome.trimmed().isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("È necessario inserire il nome della cartella!"), tqSistema::vbCritical,
                             windowTitle());
        txtCartella->setFocus();
        Annulla = true;
        return;
    }
    // A name already there (".." included) is refused: the run never writes into a folder it did not make.
    if (QFileInfo::exists(Cartella(txtTarget->text()) + nome) || nome == QLatin1String(".") ||
        nome == QLatin1String("..")) {
        tqSistema::Messaggio(QStringLiteral("La Cartella da creare è già esistente.") + Acapo +
                                 QStringLiteral("Indicare un nome diverso!"),
                             tqSistema::vbCritical, windowTitle());
        txtCartella->setFocus();
        Annulla = true;
    }
}

void frmCartellaConsultazione::SchedaConferma(DatiScheda &, qint32 &, bool &Annulla)
{
    if (InCorso()) {
        Annulla = true;
        return;
    }
    // Cleared before the first early return; of the paths below, the one where the user declines
    // sets it again.
    Frame()->ContinuaSuConferma = false;
    mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneProForma"), mDittaInLinea::TitoloProForma());
    QList<sa::DocumentoArchivio> documenti;
    // Read before the question, because the question states how many files there will be. A failed
    // read is reported and nothing has been created yet.
    try {
        documenti = Lettura().Documenti(SelezioneCorrente());
    } catch (const std::exception &e) {
        ErroreEsecuzione(e);
        return;
    }
    if (documenti.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessun documento soddisfa le condizioni!"), tqSistema::vbExclamation,
                             windowTitle());
        return;
    }
    // Singular and plural differ in the verb as well as the noun, hence two whole sentences.
    const QString conteggio =
        documenti.size() == 1
            ? QStringLiteral("Sarà esportato 1 file in:")
            : QStringLiteral("Saranno inseriti ") + QString::number(documenti.size()) + QStringLiteral(" file in:");
    if (tqSistema::Messaggio(conteggio + Acapo + txtTarget->text() + Acapo + QStringLiteral("Vuoi continuare?"),
                             tqSistema::vbYesNo + tqSistema::vbQuestion, windowTitle()) != tqSistema::vbYes) {
        // The window stays open with its entries.
        Frame()->ContinuaSuConferma = true;
        return;
    }

    CartellaConsultazione::Parametri p;
    // The same joining of destination and name that SchedaValidate tested for existence, with the
    // final slash added.
    p.cartella = Cartella(txtTarget->text()) + txtCartella->text() + QLatin1Char('/');
    // From here on the destination box shows the new folder itself, no longer its parent.
    txtTarget->setText(p.cartella);
    p.cartellaFE = RegistroFE::CartellaFatturePA();
    p.cartellaFogli = tqVisteXML::CartellaFogli();
    p.nomeAzienda = mDittaInLinea::NomeAziendaInLinea();
    p.idCodice = mDittaInLinea::IdCodiceAzienda();
    p.anno = txtAnno->text();
    p.dal = txtDal->text();
    p.al = txtAl->text();
    p.versione = tqVersioni::VersioneProgramma();
    p.sito = Edizione::SitoProduttore;
    p.proprietario = this;
    // A function pointer handed to the build, which has no knowledge of this window's class beyond
    // the owner given above.
    p.attendi = &FinestraDocumentiAnno::Attendi;
    int n = 0;
    {
        // Lives just as long as the inner block: its destructor runs before ProponiApertura, and
        // also when the catch branch returns.
        Esecuzione esecuzione(this);
        try {
            n = CartellaConsultazione::Crea(p, documenti);
        } catch (const std::exception &e) {
            EsecuzioneFermata(e);
            return;
        }
    }
    ProponiApertura(n, p.cartella);
}

void frmCartellaConsultazione::PulisciNomeCartella()
{
    const QString pulito = tqGestioneStringheXML::NomeFileValido(txtCartella->text());
    // Written back just when something changed, because setText moves the cursor to the end and
    // emits textChanged.
    if (pulito != txtCartella->text())
        txtCartella->setText(pulito);
}

bool frmCartellaConsultazione::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == txtCartella && evento->type() == QEvent::FocusOut)
        PulisciNomeCartella();
    // The event is passed on even after the cleaning: the line edit still needs its FocusOut to
    // drop the cursor and selection state.
    return FinestraDocumentiAnno::eventFilter(oggetto, evento);
}
