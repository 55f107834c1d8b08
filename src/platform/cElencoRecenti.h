#pragma once

#include <QString>
#include <QStringList>

// The list of recently opened companies shown in the File menu. Each entry is
// a text: the company code, " § " and the company name. The newest entry
// stands first; the list holds at most MassimoVoci entries (4 in the program).
// Positions are counted from 1.
class cElencoRecenti
{
public:
    explicit cElencoRecenti(int massimo = 4);

    int MassimoVoci() const { return m_massimo; }
    // Sets the maximum; entries beyond it are dropped.
    void MassimoVoci(int massimo);

    // Puts the entry first. An entry of the same company (the same text before
    // " §", without regard to case) is taken out first, so a company appears
    // once; the oldest entries beyond the maximum are dropped. An empty text is
    // ignored.
    void AggiungiRecente(const QString &testo);

    int NumeroVoci() const { return int(m_voci.size()); }
    bool VocePresente(int posizione) const;
    // The entry as stored; "" for a position without an entry.
    QString DatiVoce(int posizione) const;
    // The caption of the entry: a three-character prefix carrying the access
    // key ("&1 ") followed by the entry; "" for a position without an entry.
    QString TestoVoce(int posizione) const;
    QStringList Voci() const { return m_voci; }
    void Svuota() { m_voci.clear(); }

    // Loads the list from the settings key (values "Recente1" to "Recente<n>",
    // empty values skipped), replacing what the list held; SalvaInRegistro
    // writes the entries there and removes the values of positions without one.
    void CaricaDaRegistro(const QString &chiave);
    void SalvaInRegistro(const QString &chiave) const;

    // The company code of an entry: the text before " §", trimmed.
    static QString CodiceDaVoce(const QString &testo);

private:
    int m_massimo;
    QStringList m_voci;
};
