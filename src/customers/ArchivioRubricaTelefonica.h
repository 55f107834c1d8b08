#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// A customer as the phone directory's card shows it: its code and name, and
// the surname of its first contact person (empty when it has none).
struct VoceRubricaTelefonica
{
    qint32 id = 0;   // Rubrica.ID
    QVariant codice; // Rubrica.Codice
    QString ragioneSociale;
    QString contatto; // RubricaPersone.Cognome of the first person, by entry
};

// One entry of the exported directory: a customer's name with one phone of a
// contact person or of a branch.
struct ContattoTelefonico
{
    QString ragioneSociale;
    QString telefono;
    bool operator==(const ContattoTelefonico &) const = default;
};

// What the phone directory reads from the company database; it writes
// nothing.
class ArchivioRubricaTelefonica
{
public:
    explicit ArchivioRubricaTelefonica(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The customer of that Id; nothing when there is none.
    std::optional<VoceRubricaTelefonica> Leggi(qint32 id);

    // The directory of every customer: one entry per contact person and one
    // per branch with a phone (not empty). A person and a branch of the same
    // customer with the same phone are two entries, but a person without
    // surname counts as a branch; entries that agree in customer, phone and
    // surname are one. By name, then phone (the same text in any case: by its
    // exact characters), so that the numbering of an export is stable.
    QList<ContattoTelefonico> Contatti();

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
