/*
 * Gives the one-card company windows their common base. The constructor makes the card and its
 * grid, the derived window fills the grid with captions and boxes, and creaFrame then builds the
 * frame on the finished card.
 */
#include "companies/FinestraScheda.h"

#include "common/Twip.h"
#include "companies/ArchivioAziende.h"
#include "framework/SchedaInput.h"
#include "framework/tqExplorerBar.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

FinestraSchedaAzienda::FinestraSchedaAzienda(const QString &nome, const QString &didascalia, int larghezzaTwip,
                                             int altezzaTwip, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(nome);
    setWindowTitle(didascalia);
    m_card = SchedaInput::Crea(this);
    m_griglia = new QGridLayout(m_card);
    m_griglia->setHorizontalSpacing(10);
    m_griglia->setVerticalSpacing(10);

    Twip::DimensionaECentra(this, larghezzaTwip, altezzaTwip);
}

void FinestraSchedaAzienda::creaFrame()
{
    m_frame = new tqExplorerBar(this, this);
}

QLabel *FinestraSchedaAzienda::etichetta(const QString &nome, const QString &testo)
{
    // The label is a child of the card but is not yet in m_griglia; the caller has to place it
    // there.
    auto *l = new QLabel(testo, m_card);
    l->setObjectName(nome);
    // Shown as typed, "&" included.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

void FinestraSchedaAzienda::SchedaModificata(DatiScheda &, bool &lModificata)
{
    lModificata = false;
}

void FinestraSchedaAzienda::LegaSigla(QLineEdit *box)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &testo) {
        const QString sigla = ArchivioAziende::NormalizzaSigla(testo);
        if (sigla != testo) {
            // setText moves the cursor to the end, so its place is worked out beforehand: "AB-C"
            // with the cursor at 3 loses one character and the cursor goes to 2. setText also
            // emits textChanged again, and that nested call stops once the text is already in
            // normal form.
            const int cursore = box->cursorPosition() - int(testo.size() - sigla.size());
            box->setText(sigla);
            box->setCursorPosition(qBound(0, cursore, int(sigla.size())));
        }
    });
}
