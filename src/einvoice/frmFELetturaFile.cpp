/*
 * Lets the user pick an external file and shows it formatted. The two check boxes choose between a
 * single document and a zip; choosing unlocks the browse button and empties the path. The
 * tqExplorerBar frame drives the card through the host callbacks: SchedaValidate stops a card that
 * ValidaScheda refuses, then SchedaConferma prepares the page with LetturaFileEsterno, tells its
 * warnings, writes it and hands its path to the viewer. The controls themselves hold the state
 * between these calls, while the replacement viewer is shared by the whole program.
 */
#include "einvoice/frmFELetturaFile.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/Twip.h"
#include "common/frmAttesa.h"
#include "common/tqSistema.h"
#include "einvoice/DocumentiEsterni.h"
#include "einvoice/LetturaFileEsterno.h"
#include "framework/tqExplorerBar.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Didascalia = QStringLiteral("Visualizza / Stampa File Esterno");

// The window's size in twips.
constexpr int Larghezza = 12720;
// At 96 dpi a pixel is 15 twips, so 12720 by 5580 is 848 by 372 pixels there.
constexpr int Altezza = 5580;

// Positions of the card's fields in DatiScheda. NumeroDati follows the last one and so equals
// their count, 3; a new field goes before it.
enum : quint8 { DatoSorgente = 0, DatoFatture, DatoMassivo, NumeroDati };

// Holds the replacement viewer. It starts as an empty function, which SchedaConferma takes as the
// request for the default viewer.
frmFELetturaFile::Visualizzatore &visualizzatore()
{
    static frmFELetturaFile::Visualizzatore v;
    return v;
}

QFont Carattere(double punti)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(punti);
    f.setBold(true);
    return f;
}

} // namespace

frmFELetturaFile::frmFELetturaFile(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFELetturaFile"));
    setWindowTitle(Didascalia);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

    corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    corInput0->setStyleSheet(QStringLiteral("QGroupBox#corInput0 { background-color: #E0E0E0; }"));
    auto *g = new QGridLayout(corInput0);

    chkFatture = new QCheckBox(QStringLiteral("Singolo documento .xml - .p7m"), corInput0);
    chkFatture->setObjectName(QStringLiteral("chkFatture"));
    chkFatture->setFont(Carattere(12));
    chkMassivo = new QCheckBox(QStringLiteral("Download Massivo Fatture e Corrispettivi (.zip)"), corInput0);
    chkMassivo->setObjectName(QStringLiteral("chkMassivo"));
    chkMassivo->setFont(Carattere(12));
    txtSource = new QLineEdit(corInput0);
    txtSource->setObjectName(QStringLiteral("txtSource"));
    txtSource->setReadOnly(true);
    txtSource->setFont(Carattere(12));
    cmdSfoglia = new QPushButton(QStringLiteral("&Sfoglia"), corInput0);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    cmdSfoglia->setToolTip(QStringLiteral("Seleziona il file di origine"));
    cmdSfoglia->setFont(Carattere(12));

    g->addWidget(Etichetta(0, QStringLiteral("Selezionare il Tipo di File"), 12), 0, 0, 1, 3);
    g->addWidget(chkFatture, 1, 1, 1, 2);
    g->addWidget(Etichetta(1, QStringLiteral("(Fattura, Corrispettivo, Notifica, Ordine)"), 9.75), 2, 1, 1, 2);
    g->addWidget(chkMassivo, 3, 1, 1, 2);
    g->addWidget(Etichetta(2, QStringLiteral("Selezionare il File Origine"), 12), 4, 0, 1, 3);
    g->addWidget(txtSource, 5, 0, 1, 2);
    g->addWidget(cmdSfoglia, 5, 2);
    g->setColumnMinimumWidth(0, 40);
    g->setColumnStretch(1, 1);
    g->setRowStretch(6, 1);

    connect(chkFatture, &QCheckBox::clicked, this, &frmFELetturaFile::chkFatture_Click);
    connect(chkMassivo, &QCheckBox::clicked, this, &frmFELetturaFile::chkMassivo_Click);
    connect(cmdSfoglia, &QPushButton::clicked, this, &frmFELetturaFile::cmdSfoglia_Click);
    connect(txtSource, &QLineEdit::textChanged, this, &frmFELetturaFile::txtSource_Change);

    // Created last, when the controls that the callbacks use already exist.
    m_frame = new tqExplorerBar(this, this);
}

frmFELetturaFile::~frmFELetturaFile() = default;

// Needs corInput0 to be built first. indice is also the slot in etcLabel, so it must lie between 0
// and 2; txtSource_Change relies on slot 2 being the source caption.
QLabel *frmFELetturaFile::Etichetta(int indice, const QString &testo, double punti)
{
    auto *l = new QLabel(testo, corInput0);
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(QStringLiteral("etcLabel%1").arg(indice));
    l->setFont(Carattere(punti));
    etcLabel[indice] = l;
    return l;
}

frmFELetturaFile::Visualizzatore frmFELetturaFile::ImpostaVisualizzatore(Visualizzatore v)
{
    // After the swap v holds the earlier viewer, so the caller can put it back later; passing an
    // empty function restores the default.
    std::swap(visualizzatore(), v);
    return v;
}

QString frmFELetturaFile::FiltroSfoglia() const
{
    return LetturaFileEsterno::FiltroSorgente(chkMassivo->isChecked());
}

// ---- Frame events ------------------------------------------------------------------

void frmFELetturaFile::InizializzaForm(QString &, quint8 &nInput)
{
    // No list and no database: one card of three fields.
    nInput = NumeroDati;
    // Browsing waits until a kind is checked; the click handlers of the two boxes enable the
    // button.
    cmdSfoglia->setEnabled(false);
}

void frmFELetturaFile::InizializzaInput(DatiScheda &aDati)
{
    aDati[DatoSorgente].ControlloAssociato(txtSource);
    aDati[DatoSorgente].Etichetta(QStringLiteral("File di Origine"));
    aDati[DatoFatture].ControlloAssociato(chkFatture);
    aDati[DatoFatture].Etichetta(chkFatture->text());
    aDati[DatoMassivo].ControlloAssociato(chkMassivo);
    aDati[DatoMassivo].Etichetta(chkMassivo->text());
    // The card stays for the next file.
    m_frame->ContinuaSuConferma = true;
}

void frmFELetturaFile::SchedaAzzera(DatiScheda &, QString &)
{
    // The path goes but the chosen kind stays, ready for another file of the same sort.
    txtSource->clear();
}

void frmFELetturaFile::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Nothing to save.
    lModificata = false;
}

void frmFELetturaFile::SchedaVisualizza(DatiScheda &, qint32, quint8)
{
    if (QPushButton *annulla = m_frame->ButtonANNULLA())
        annulla->setText(QStringLiteral("&Chiudi"));
}

void frmFELetturaFile::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // Checks of a single field are let through: the kind and the path are judged together, when
    // the whole card is validated.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    const LetturaFileEsterno::Rifiuto r = LetturaFileEsterno::ValidaScheda(
        chkFatture->isChecked(), chkMassivo->isChecked(), txtSource->text(), windowTitle());
    if (r.messaggio.isEmpty())
        return;
    tqSistema::Messaggio(r.messaggio, tqSistema::vbCritical, r.titolo);
    Annulla = true;
    // controllo is an object name, which is why the constructor names its controls: a renamed one
    // would no longer receive the focus.
    if (auto *c = findChild<QWidget *>(r.controllo))
        c->setFocus(Qt::OtherFocusReason);
}

void frmFELetturaFile::SchedaConferma(DatiScheda &, qint32 &, bool &Annulla)
{
    const bool massivo = chkMassivo->isChecked();
    const QString sorgente = txtSource->text();
    LetturaFileEsterno::Pagina pagina;
    try {
        if (massivo) {
            // The zip may be long to read: the wait window, this one disabled.
            setEnabled(false);
            frmAttesa::Istanza()->Msg(QStringLiteral("Attendere prego, elaborazione in corso..."), false, 2);
            struct Ripristino
            {
                // As a local object this is destroyed when Prepara returns or throws, and in the
                // second case before the catch block runs. The error message therefore appears
                // with the wait window gone and this window enabled again.
                frmFELetturaFile *finestra;
                ~Ripristino()
                {
                    finestra->setEnabled(true);
                    frmAttesa::Scarica();
                }
            } ripristino{this};
            pagina = LetturaFileEsterno::Prepara(true, sorgente);
        } else {
            pagina = LetturaFileEsterno::Prepara(false, sorgente);
        }
    } catch (const std::exception &e) {
        Annulla = true;
        tqSistema::Messaggio(CauseErrori::Eccezione(e), tqSistema::vbExclamation, windowTitle());
        return;
    }
    // A document the view does not read: the reason, and nothing shown.
    if (!pagina.rifiuto.isEmpty()) {
        Annulla = true;
        tqSistema::Messaggio(pagina.rifiuto, tqSistema::vbExclamation, windowTitle());
        return;
    }
    // A signed file whose signature is not valid or cannot be checked is told
    // before anything; its content is shown, marked, only when it was read.
    if (!pagina.avvisoFirma.isEmpty()) {
        tqSistema::Messaggio(pagina.avvisoFirma, tqSistema::vbExclamation, windowTitle());
        if (!pagina.lMostra)
            return;
    }
    // An invoice that fails the schema check is still shown, once its faults are told.
    if (!pagina.difetti.isEmpty())
        tqSistema::Messaggio(QStringLiteral("Il file non è conforme allo schema della fattura elettronica:\r\n") +
                                 pagina.difetti.join(QStringLiteral("\r\n")),
                             tqSistema::vbExclamation, windowTitle());
    // The viewer receives a path, not the content, so the page has to be on disk before either
    // branch below is taken.
    if (!LetturaFileEsterno::Scrivi(pagina)) {
        tqSistema::Messaggio(QStringLiteral("Errore nella scrittura del file!"), tqSistema::vbCritical);
        return;
    }
    if (visualizzatore())
        visualizzatore()(pagina.percorso, pagina.avvisoVisualizzatore);
    else
        DocumentiEsterni::MostraDocumento(pagina.percorso, pagina.avvisoVisualizzatore);
}

// ---- Control events -----------------------------------------------------------------

void frmFELetturaFile::chkFatture_Click()
{
    // setChecked does not emit clicked, so the two handlers do not call each other. From both
    // boxes off, a click here leaves chkFatture on and chkMassivo off; a second click on the same
    // box turns them to off and on. After a click exactly one box is checked.
    chkMassivo->setChecked(!chkFatture->isChecked());
    // The path was picked under the filter of the earlier kind, so it is dropped.
    txtSource->clear();
    cmdSfoglia->setEnabled(true);
}

void frmFELetturaFile::chkMassivo_Click()
{
    chkFatture->setChecked(!chkMassivo->isChecked());
    txtSource->clear();
    cmdSfoglia->setEnabled(true);
}

void frmFELetturaFile::cmdSfoglia_Click()
{
    const QString scelto =
        QFileDialog::getOpenFileName(this, QStringLiteral("Seleziona il file di origine"), txtSource->text(),
                                     LetturaFileEsterno::FiltroQt(FiltroSfoglia()));
    // A cancelled dialog returns an empty string; the earlier path is then kept.
    if (!scelto.isEmpty())
        txtSource->setText(scelto);
}

void frmFELetturaFile::txtSource_Change()
{
    // A path can be longer than the field shows; the tooltips on the field and on its caption give
    // it whole.
    txtSource->setToolTip(txtSource->text());
    etcLabel[2]->setToolTip(txtSource->text());
}
