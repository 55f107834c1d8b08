/*
 * Chains the live runs through one static pointer: the constructor saves the previous run and
 * takes its place, the destructor puts it back, so runs must end in reverse order of creation.
 */
#include "platform/cAvanzamentoStampe.h"

#include "platform/frmAvanzamentoStampa.h"

namespace {

cAvanzamentoStampe *&Attivo()
{
    static cAvanzamentoStampe *attivo = nullptr;
    return attivo;
}

} // namespace

cAvanzamentoStampe::cAvanzamentoStampe(QWidget *proprietario, const QString &titolo, int totale)
    : m_esterno(Attivo()), m_totale(totale)
{
    if (!m_esterno)
        m_form = new frmAvanzamentoStampa(proprietario, titolo);
    Attivo() = this;
}

cAvanzamentoStampe::~cAvanzamentoStampe()
{
    Attivo() = m_esterno;
    delete m_form.data();
}

void cAvanzamentoStampe::ImpostaAvanzamento(int fatti)
{
    // A nested run has no window, so its progress is dropped here.
    if (!m_form)
        return;
    // Repainted, and its events handled, as the per cent moves.
    const int percento = m_totale > 0 ? int(qint64(fatti) * 100 / m_totale) : 0;
    if (percento != m_percentoMostrato) {
        m_percentoMostrato = percento;
        m_form->ImpostaAvanzamento(percento);
    }
}

bool cAvanzamentoStampe::Interrotta() const
{
    if (m_esterno)
        return m_esterno->Interrotta();
    return m_form && m_form->Interrotta();
}

bool cAvanzamentoStampe::InCorso()
{
    return Attivo() != nullptr;
}
