/*
 * Offers as free functions what the one-card windows need, for windows that derive from
 * FinestraRecord: Forma describes the window to that base, Crea builds the card, and ACapo and
 * LegaSigla adjust single widgets.
 */
#include "companies/SchedaAzienda.h"

#include "companies/ArchivioAziende.h"
#include "framework/SchedaInput.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace SchedaAzienda {

FinestraRecord::Forma Forma(const QString &nome, const QString &didascalia, quint8 numeroDati)
{
    // Members of Forma not named here keep their defaults; elenco is false because these windows
    // have no list.
    return {.nome = nome,
            .didascalia = didascalia,
            .larghezza = 9000,
            .altezza = 4800,
            .numeroDati = numeroDati,
            .elenco = false,
            .flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint};
}

QGridLayout *Crea(QWidget *finestra)
{
    // Passing the card to the constructor installs the grid as its layout, so the card owns the
    // grid and the caller must not delete it.
    auto *griglia = new QGridLayout(SchedaInput::Crea(finestra));
    griglia->setHorizontalSpacing(10);
    griglia->setVerticalSpacing(10);
    return griglia;
}

QLabel *ACapo(QLabel *etichetta)
{
    etichetta->setWordWrap(true);
    return etichetta;
}

void LegaSigla(QLineEdit *box)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &testo) {
        const QString sigla = ArchivioAziende::NormalizzaSigla(testo);
        if (sigla != testo) {
            // The cursor moves back by the number of characters dropped: typing a space after "AB"
            // gives length 3 against 2, so position 3 becomes 2. qBound keeps the result within
            // the new text.
            const int cursore = box->cursorPosition() - int(testo.size() - sigla.size());
            box->setText(sigla);
            box->setCursorPosition(qBound(0, cursore, int(sigla.size())));
        }
    });
}

} // namespace SchedaAzienda
