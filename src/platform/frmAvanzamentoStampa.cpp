#include "platform/frmAvanzamentoStampa.h"

frmAvanzamentoStampa::frmAvanzamentoStampa(QWidget *proprietario, const QString &titolo) : QDialog(proprietario)
{
    setWindowTitle(titolo);
}

void frmAvanzamentoStampa::ImpostaAvanzamento(int) {}

int frmAvanzamentoStampa::LeggiAvanzamento() const
{
    return 0;
}

bool frmAvanzamentoStampa::Interrotta() const
{
    return m_interrotta;
}

void frmAvanzamentoStampa::ImpostaInterrotta(bool interrotta)
{
    m_interrotta = interrotta;
}
