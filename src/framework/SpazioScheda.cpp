#include "framework/SpazioScheda.h"

#include <QLayout>
#include <QRegularExpression>
#include <QWidget>

namespace SpazioScheda {

QSize Necessario(const QWidget *scheda, Interne interne)
{
    static const QRegularExpression interna(QStringLiteral("^corScheda\\d+$"));
    if (const QLayout *l = scheda->layout()) {
        // The layout counts an inner card it holds while that shows; one
        // placed over the card, or hidden when all are asked, is added here.
        QSize minimo = l->totalMinimumSize();
        const QMargins margini = l->contentsMargins();
        for (const QWidget *s : scheda->findChildren<const QWidget *>(interna)) {
            const bool conta = interne == Interne::Tutte || !s->isHidden();
            if (conta && (s->isHidden() || l->indexOf(s) < 0))
                minimo = minimo.expandedTo(Necessario(s, interne).grownBy(margini));
        }
        return minimo;
    }
    // Controls placed by position: as far as the shown ones reach, with their margin.
    QRect r = scheda->childrenRect();
    if (interne == Interne::Tutte)
        for (const QWidget *s : scheda->findChildren<const QWidget *>(interna, Qt::FindDirectChildrenOnly))
            if (s->isHidden())
                r = r.united(s->geometry());
    return r.isValid() ? QSize(r.right() + 1 + r.left(), r.bottom() + 1 + r.top()) : QSize();
}

} // namespace SpazioScheda
