/*
 * Asks where a print job goes and returns the choice, from a modal dialog built anew for each
 * call. If a replacement function has been installed through ImpostaRisponditoreDestinazione, it
 * answers instead and no window is made.
 */
#include "platform/DestinazioneStampa.h"

#include "platform/PulsantiDialogo.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Returned by reference, so that the setter and ChiediDestinazione share one function; it starts
// empty, which means the dialog is used.
std::function<DestinazioneStampa(const QString &)> &Risponditore()
{
    static std::function<DestinazioneStampa(const QString &)> r;
    return r;
}

QRadioButton *Opzione(const QString &nome, const QString &testo, QWidget *parent)
{
    auto *o = new QRadioButton(testo, parent);
    o->setObjectName(nome);
    return o;
}

} // namespace

DestinazioneStampa ChiediDestinazione(QWidget *proprietario, const QString &titolo)
{
    if (Risponditore())
        return Risponditore()(titolo);

    // Lives on the stack and owns its widgets, so the buttons must be read before this function
    // returns.
    QDialog finestra(proprietario);
    finestra.setObjectName(QStringLiteral("frmDestinazioneStampa"));
    finestra.setWindowTitle(QStringLiteral("Stampa"));
    finestra.setModal(true);

    auto *lblTitolo = new QLabel(titolo, &finestra);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    // A blank title hides the label rather than leaving an empty line.
    lblTitolo->setVisible(!titolo.trimmed().isEmpty());

    auto *fraDestinazione = new QGroupBox(QStringLiteral("Destinazione"), &finestra);
    fraDestinazione->setObjectName(QStringLiteral("fraDestinazione"));
    auto *optAnteprima = Opzione(QStringLiteral("optAnteprima"), QStringLiteral("&Anteprima di stampa"), &finestra);
    auto *optStampante = Opzione(QStringLiteral("optStampante"), QStringLiteral("&Stampante"), &finestra);
    auto *optPdf = Opzione(QStringLiteral("optPdf"), QStringLiteral("File &PDF"), &finestra);
    optAnteprima->setChecked(true);
    // The layout moves the three buttons into the group box; sharing one parent makes them exclude
    // each other.
    auto *opzioni = new QVBoxLayout(fraDestinazione);
    opzioni->addWidget(optAnteprima);
    opzioni->addWidget(optStampante);
    opzioni->addWidget(optPdf);

    const PulsantiDialogo::RigaConferma pulsanti = PulsantiDialogo::CreaRigaConferma(&finestra);

    auto *principale = new QVBoxLayout(&finestra);
    principale->addWidget(lblTitolo);
    principale->addWidget(fraDestinazione);
    principale->addLayout(pulsanti.riga);
    finestra.setMinimumWidth(300);

    QObject::connect(pulsanti.ok, &QPushButton::clicked, &finestra, &QDialog::accept);
    QObject::connect(pulsanti.annulla, &QPushButton::clicked, &finestra, &QDialog::reject);
    optAnteprima->setFocus();

    // Esc and the window's close button reject the dialog: the job is given up.
    if (finestra.exec() != QDialog::Accepted)
        return DestinazioneStampa::Annulla;
    if (optStampante->isChecked())
        return DestinazioneStampa::Stampante;
    if (optPdf->isChecked())
        return DestinazioneStampa::Pdf;
    // What remains is the preview, checked from the start.
    return DestinazioneStampa::Anteprima;
}

void ImpostaRisponditoreDestinazione(std::function<DestinazioneStampa(const QString &titolo)> risponditore)
{
    // Replaces the function for all later calls, until it is set again.
    Risponditore() = std::move(risponditore);
}
