/*
 * Builds the card as a child of the window, under a name that ScorrimentoSchede::Prepara matches.
 */
#include "framework/SchedaInput.h"

#include <QFrame>
#include <QGroupBox>

namespace SchedaInput {

QWidget *Crea(QWidget *finestra, Aspetto aspetto)
{
    QWidget *card = nullptr;
    if (aspetto == Aspetto::Grigia) {
        auto *pannello = new QFrame(finestra);
        pannello->setFrameShape(QFrame::NoFrame);
        // A plain child frame does not paint its background by itself, so the palette colour set
        // below would not show.
        pannello->setAutoFillBackground(true);
        QPalette grigio = pannello->palette();
        grigio.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        pannello->setPalette(grigio);
        card = pannello;
    } else {
        card = new QGroupBox(finestra);
    }
    card->setObjectName(QStringLiteral("corInput0"));
    return card;
}

} // namespace SchedaInput
