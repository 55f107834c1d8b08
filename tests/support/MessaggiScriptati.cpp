/*
 * Answers message boxes from a queue while the object lives, recording each request, and gives
 * back the previous responder at the end.
 */
#include "MessaggiScriptati.h"

MessaggiScriptati::MessaggiScriptati()
{
    m_precedente = tqSistema::ImpostaRisponditoreMessaggi([this](const tqSistema::RichiestaMessaggio &r) {
        m_richieste.append(r);
        if (!m_risposte.isEmpty())
            return m_risposte.dequeue();
        return tqSistema::RispostaPredefinita(r.stile);
    });
}

MessaggiScriptati::~MessaggiScriptati()
{
    // Nested objects must end in reverse order, or a dead one's responder comes back.
    tqSistema::ImpostaRisponditoreMessaggi(std::move(m_precedente));
}

void MessaggiScriptati::rispondi(std::initializer_list<quint8> risposte)
{
    for (quint8 r : risposte)
        m_risposte.enqueue(r);
}

QStringList MessaggiScriptati::testi() const
{
    QStringList t;
    for (const auto &r : m_richieste)
        t << r.testo;
    return t;
}
