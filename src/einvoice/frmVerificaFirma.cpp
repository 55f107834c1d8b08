/*
 * Asks for a signed file and tells the outcome of its signature check. The browse button stores
 * the path in m_percorso, and the frame's confirmation calls SchedaConferma, which passes that
 * path to VerificaFirmaP7m and shows the verdict. The card has no input fields for the frame, so
 * the choice lives in the members alone. The function that asks for the file is shared by the
 * whole program and can be replaced.
 */
#include "einvoice/frmVerificaFirma.h"

#include "common/Twip.h"
#include "common/tqSistema.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/VerificaFirmaP7m.h"
#include "framework/FinestraRecord.h"
#include "framework/tqExplorerBar.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

const QString Didascalia = QStringLiteral("Verifica Firma");
constexpr int Larghezza = 13455;
// At 96 dpi, 13455 by 7830 twips is 897 by 522 pixels.
constexpr int Altezza = 7830;

frmVerificaFirma::SceltaFile &sceltaFile()
{
    static frmVerificaFirma::SceltaFile s = [](QWidget *finestra) {
        return QFileDialog::getOpenFileName(finestra, QStringLiteral("Seleziona il file firmato"), QDir::homePath(),
                                            QStringLiteral("File p7m (*.p7m)"));
    };
    return s;
}

} // namespace

frmVerificaFirma::frmVerificaFirma(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmVerificaFirma"));
    setWindowTitle(Didascalia);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    etcLabel0 = FinestraRecord::NuovaEtichetta(corInput0, 0, QStringLiteral("Nessun file scelto"));
    etcLabel0->setWordWrap(true);
    cmdSfoglia = new QPushButton(QStringLiteral("Sfoglia"), corInput0);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    g->addWidget(etcLabel0, 0, 0);
    g->addWidget(cmdSfoglia, 0, 1);
    g->setColumnStretch(0, 1);
    g->setRowStretch(1, 1);
    connect(cmdSfoglia, &QPushButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { cmdSfoglia_Click(); }); });

    m_frame = new tqExplorerBar(this, this);
}

frmVerificaFirma::~frmVerificaFirma()
{
    // The children are destroyed by the base class, after this class's own members are gone.
    // Cutting their connections first keeps a signal sent during that phase from running a slot on
    // a half-destroyed window.
    for (QObject *figlio : findChildren<QObject *>())
        QObject::disconnect(figlio, nullptr, this, nullptr);
}

frmVerificaFirma::SceltaFile frmVerificaFirma::ImpostaSceltaFile(SceltaFile scelta)
{
    SceltaFile precedente = std::move(sceltaFile());
    sceltaFile() = std::move(scelta);
    return precedente;
}

void frmVerificaFirma::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase.clear();
    // No fields to register: the label and the button are handled here, not by the frame.
    nInput = 0;
}

void frmVerificaFirma::InizializzaInput(DatiScheda &)
{
    // The frame closes the window after the confirmation.
    m_frame->ContinuaSuConferma = false;
}

void frmVerificaFirma::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Nothing of this card is kept: leaving it never asks.
    lModificata = false;
}

void frmVerificaFirma::cmdSfoglia_Click()
{
    // A cancelled choice forgets the earlier one.
    m_percorso = sceltaFile()(this);
    // Name and folder follow the path, so after a cancelled choice the three are empty together.
    m_nome = m_percorso.isEmpty() ? QString() : LetturaDocumento::NomeFileDaPercorso(m_percorso);
    m_cartella = m_percorso.isEmpty() ? QString() : LetturaDocumento::CartellaDaPercorso(m_percorso);
    etcLabel0->setText(m_percorso.isEmpty() ? QStringLiteral("Nessun file scelto") : m_percorso);
    etcLabel0->setToolTip(m_percorso);
}

void frmVerificaFirma::SchedaConferma(DatiScheda &, qint32 &, bool &Annulla)
{
    if (m_percorso.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Selezionare con Sfoglia il file firmato .p7m da verificare."),
                             tqSistema::vbExclamation, Didascalia);
        // Stops the confirmation, which would otherwise go on to close the window before a file is
        // chosen.
        Annulla = true;
        return;
    }
    const VerificaFirmaP7m::Risultato r = VerificaFirmaP7m::Verifica(m_percorso);
    // The critical icon is the starting value, so a verdict other than the two tested below is
    // shown as an error.
    int icona = tqSistema::vbCritical;
    if (r.verdetto == VerificaFirmaP7m::Verdetto::Verificata)
        icona = tqSistema::vbInformation;
    else if (r.verdetto == VerificaFirmaP7m::Verdetto::NonVerificata)
        icona = tqSistema::vbExclamation;
    tqSistema::Messaggio(VerificaFirmaP7m::Descrizione(r), icona, Didascalia);
}
