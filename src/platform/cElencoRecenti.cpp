/*
 * Keeps a newest-first list of texts without repeated codes and copies it to and from the
 * settings. Adding an entry removes those with the same code, puts the new one first and trims the
 * tail, so the size stays within m_massimo, which is never below 1. Callers count positions from
 * 1; the list index is one less.
 */
#include "platform/cElencoRecenti.h"

#include "common/Impostazioni.h"

namespace {
QString nomeValore(int posizione)
{
    return QStringLiteral("Recente%1").arg(posizione);
}
} // namespace

cElencoRecenti::cElencoRecenti(int massimo) : m_massimo(qMax(1, massimo)) {}

void cElencoRecenti::MassimoVoci(int massimo)
{
    m_massimo = qMax(1, massimo);
    while (m_voci.size() > m_massimo)
        m_voci.removeLast();
}

QString cElencoRecenti::CodiceDaVoce(const QString &testo)
{
    // Without the separator the whole text is the code: "AB1 § Alfa" and "AB1" both give "AB1".
    const qsizetype p = testo.indexOf(QStringLiteral(" \u00a7"));
    return (p < 0 ? testo : testo.left(p)).trimmed();
}

void cElencoRecenti::AggiungiRecente(const QString &testo)
{
    if (testo.trimmed().isEmpty())
        return;
    const QString codice = CodiceDaVoce(testo);
    // Backwards, so that a removal does not shift the entries still to be compared.
    for (qsizetype i = m_voci.size() - 1; i >= 0; --i)
        if (CodiceDaVoce(m_voci.at(i)).compare(codice, Qt::CaseInsensitive) == 0)
            m_voci.removeAt(i);
    m_voci.prepend(testo);
    while (m_voci.size() > m_massimo)
        m_voci.removeLast();
}

bool cElencoRecenti::VocePresente(int posizione) const
{
    return posizione >= 1 && posizione <= m_voci.size();
}

QString cElencoRecenti::DatiVoce(int posizione) const
{
    return VocePresente(posizione) ? m_voci.at(posizione - 1) : QString();
}

QString cElencoRecenti::TestoVoce(int posizione) const
{
    if (!VocePresente(posizione))
        return QString();
    return QStringLiteral("&%1 ").arg(posizione) + m_voci.at(posizione - 1);
}

void cElencoRecenti::CaricaDaRegistro(const QString &chiave)
{
    m_voci.clear();
    for (int i = 1; i <= m_massimo; ++i) {
        const QString v = Impostazioni::LeggiTesto(chiave, nomeValore(i));
        if (!v.trimmed().isEmpty() && m_voci.size() < m_massimo)
            m_voci.append(v);
    }
}

void cElencoRecenti::SalvaInRegistro(const QString &chiave) const
{
    // Runs to the maximum, not to the number of entries: with 2 entries and a maximum of 4,
    // Recente3 and Recente4 are removed, or the next load would bring old entries back.
    for (int i = 1; i <= m_massimo; ++i) {
        if (VocePresente(i))
            Impostazioni::ScriviTesto(chiave, nomeValore(i), m_voci.at(i - 1));
        else
            Impostazioni::Elimina(chiave, nomeValore(i));
    }
}
