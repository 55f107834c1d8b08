#include "platform/frmAnteprimaStampa.h"

#include <QPrinter>

frmAnteprimaStampa::frmAnteprimaStampa(QWidget *proprietario, const QString &titolo, QPageLayout layout,
                                       std::function<void(QPrinter *)> disegna,
                                       std::function<bool(const QString &, QString *)> esporta)
    : QDialog(proprietario), m_layout(std::move(layout)), m_disegna(std::move(disegna)), m_esporta(std::move(esporta))
{
    setWindowTitle(titolo);
}

frmAnteprimaStampa::~frmAnteprimaStampa() = default;
