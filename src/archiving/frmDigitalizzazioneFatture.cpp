/*
 * Lets the user choose a year, a range of numbers and a folder, then writes the matching documents
 * there through EsportazionePdf. The base class builds the number and folder controls and keeps
 * the selection; the methods here define the fields, propose the starting values and check them.
 * Confirmation reads the list from that selection, asks for a yes, exports, and offers to open the
 * folder. Both the check and the confirmation refuse to act while a run is in progress.
 */
#include "archiving/frmDigitalizzazioneFatture.h"

#include "archiving/EsportazionePdf.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace sa = SelezioneArchiviazione;

namespace {

const QString Didascalia = QStringLiteral("Esportazione Fatture in PDF");
const QString Acapo = QStringLiteral("\r\n");

constexpr int Larghezza = 8400;
constexpr int Altezza = 4800;
constexpr int EtichettaTarget = 3;

const DefinizioneDato Definizioni[] = {
    {.n = frmDigitalizzazioneFatture::DatoAnno,
     .controllo = "txtAnno",
     .etichetta = "Anno Fatture",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 4,
     .obbligatorio = true,
     .minimo = 2002,
     .controllaAllUscita = true},
    {.n = frmDigitalizzazioneFatture::DatoDal,
     .controllo = "txtDal",
     .etichetta = "Fattura iniziale",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9},
    {.n = frmDigitalizzazioneFatture::DatoAl,
     .controllo = "txtAl",
     .etichetta = "Fattura finale",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9},
    {.n = frmDigitalizzazioneFatture::DatoTarget, .controllo = "txtTarget"},
};

} // namespace

frmDigitalizzazioneFatture::frmDigitalizzazioneFatture(QWidget *parent)
    : FinestraDocumentiAnno({.nome = QStringLiteral("frmDigitalizzazioneFatture"),
                             .didascalia = Didascalia,
                             .larghezza = Larghezza,
                             .altezza = Altezza,
                             .numeroDati = NumeroDati,
                             .elenco = false},
                            parent)
{
    // The builders take a starting row and return the next one to use, so their calls must stay in
    // this order. If the second returns 2, the two labels take rows 2 and 3, and row 4 takes the
    // spare height.
    auto *g = new QGridLayout(corInput0);
    int r = CostruisciNumeri(g, 0);
    r = CostruisciDestinazione(g, r, EtichettaTarget, QStringLiteral("Cartella di Destinazione"));
    etcMessaggio = NuovaEtichettaNominata("etcMessaggio", true);
    etcCount = NuovaEtichettaNominata("etcCount", true);
    g->addWidget(etcMessaggio, r++, 0, 1, 6);
    g->addWidget(etcCount, r++, 0, 1, 6);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    g->setRowStretch(r, 1);

    CompletaFinestra();
}

frmDigitalizzazioneFatture::~frmDigitalizzazioneFatture() = default;

void frmDigitalizzazioneFatture::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    // The base call comes first, so the count set below replaces whatever it leaves in nInput.
    // DatoTarget is 3, so NumeroDati is 4.
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    nInput = NumeroDati;
}

void frmDigitalizzazioneFatture::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
}

void frmDigitalizzazioneFatture::SchedaAzzera(DatiScheda &, QString &)
{
    ProponiValori();
    AggiornaConteggio();
}

void frmDigitalizzazioneFatture::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (InCorso()) {
        Annulla = true;
        return;
    }
    // The two number fields pass without a check of their own here. Leaving the year checks the
    // year alone; the folder is looked at only when the whole card is checked.
    if (nControllo != DatoAnno && nControllo != tqFrame::TuttaLaScheda)
        return;
    if (!AnnoValido()) {
        Annulla = true;
        return;
    }
    if (nControllo == tqFrame::TuttaLaScheda &&
        !DestinazioneValida(QStringLiteral("La cartella di destinazione non esiste!")))
        Annulla = true;
}

void frmDigitalizzazioneFatture::SchedaConferma(DatiScheda &, qint32 &, bool &Annulla)
{
    if (InCorso()) {
        Annulla = true;
        return;
    }
    // Set on each confirmation before the documents are read, so it stays set even when the list
    // is empty or the user answers no.
    mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneProForma"), mDittaInLinea::TitoloProForma());
    const QString cartella = Cartella(txtTarget->text());
    QList<sa::DocumentoArchivio> documenti;
    try {
        documenti = Lettura().Documenti(SelezioneCorrente());
    } catch (const std::exception &e) {
        ErroreEsecuzione(e);
        return;
    }
    if (documenti.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessuna fattura da esportare!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    const QString conteggio =
        documenti.size() == 1
            ? QStringLiteral("Sarà esportato 1 file in:")
            : QStringLiteral("Saranno esportati ") + QString::number(documenti.size()) + QStringLiteral(" file in:");
    if (tqSistema::Messaggio(conteggio + Acapo + cartella + Acapo + QStringLiteral("Vuoi continuare?"),
                             tqSistema::vbYesNo + tqSistema::vbQuestion, windowTitle()) != tqSistema::vbYes)
        return;

    // The inner block ends the Esecuzione before ProponiApertura runs. A failed export is reported
    // while it still exists, because the catch lies inside the block. The count n lives outside,
    // as it is needed afterwards.
    int n = 0;
    {
        Esecuzione esecuzione(this);
        try {
            n = EsportazionePdf::Esporta(
                cartella, documenti, this, &FinestraDocumentiAnno::Attendi,
                [this](int i, int totale) { etcCount->setText(EsportazionePdf::TestoAvanzamento(i, totale)); });
        } catch (const std::exception &e) {
            EsecuzioneFermata(e);
            return;
        }
    }
    // Uses the count returned by the export, not the size of the list read before.
    ProponiApertura(n, cartella);
}
