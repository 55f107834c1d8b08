#include "common/Transazione.h"

#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"

namespace tqGestioneTabelle {

Transazione::Transazione(const QString &nomeConnessione) : Transazione(ConnessioneCondivisa(nomeConnessione)) {}

Transazione::Transazione(std::shared_ptr<Connessione> connessione) : m_connessione(std::move(connessione))
{
    m_connessione->IniziaTransazione();
    m_livello = m_connessione->LivelloTransazione();
    m_attiva = true;
}

Transazione::~Transazione()
{
    if (!m_attiva)
        return;
    try {
        if (m_connessione->Aperta() && m_connessione->LivelloTransazione() >= m_livello) {
            // Inner transactions left open end with this one.
            while (m_connessione->LivelloTransazione() >= m_livello)
                m_connessione->AnnullaTransazione();
        }
    } catch (...) {
    }
}

void Transazione::verificaLivello() const
{
    if (!m_attiva)
        throw Errore(ErroriDati::NessunaTransazione, QStringLiteral("La transazione è già terminata."),
                     QStringLiteral("Transazione"));
    if (m_connessione->LivelloTransazione() != m_livello)
        throw Errore(ErroriDati::NessunaTransazione, QStringLiteral("Una transazione interna è ancora aperta."),
                     QStringLiteral("Transazione"));
}

void Transazione::commit()
{
    verificaLivello();
    m_connessione->ConfermaTransazione();
    m_attiva = false;
}

void Transazione::rollback()
{
    verificaLivello();
    m_attiva = false;
    m_connessione->AnnullaTransazione();
}

} // namespace tqGestioneTabelle
