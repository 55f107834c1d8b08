#include "platform/FoglioEsportazione.h"

void FoglioEsportazione::ImpostaCella(int riga, int colonna, const QString &testo, int tipo)
{
    m_righe[riga][colonna] = Cella{testo, tipo};
}

bool FoglioEsportazione::Salva(const QString &, QString *errore) const
{
    if (errore)
        *errore = QStringLiteral("Esportazione non disponibile.");
    return false;
}

bool FoglioEsportazione::Vuoto() const
{
    return m_righe.empty();
}

QByteArray FoglioEsportazione::Xml() const
{
    return {};
}
