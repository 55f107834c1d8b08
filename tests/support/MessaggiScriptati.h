#pragma once

#include "common/tqSistema.h"

#include <QList>
#include <QQueue>

// Scripts the answers of the message box for a test and records every
// message asked, in order. Unscripted messages get the default button.
class MessaggiScriptati
{
public:
    MessaggiScriptati();
    ~MessaggiScriptati();
    MessaggiScriptati(const MessaggiScriptati &) = delete;
    MessaggiScriptati &operator=(const MessaggiScriptati &) = delete;

    // Queues the answers of the next messages.
    void rispondi(std::initializer_list<quint8> risposte);

    const QList<tqSistema::RichiestaMessaggio> &richieste() const { return m_richieste; }
    QStringList testi() const;
    int conteggio() const { return int(m_richieste.size()); }
    const tqSistema::RichiestaMessaggio &ultima() const { return m_richieste.constLast(); }
    void azzera() { m_richieste.clear(); }

private:
    QList<tqSistema::RichiestaMessaggio> m_richieste;
    QQueue<quint8> m_risposte;
    tqSistema::RisponditoreMessaggi m_precedente;
};
