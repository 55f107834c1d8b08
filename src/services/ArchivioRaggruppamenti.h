#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// A statistical grouping of services: a row of Raggruppamenti. Its services
// are the rows of Programmi whose CodRaggruppamento holds the grouping's code,
// so a service is in one grouping at most. Codes are stored aligned (upper
// case, trimmed, a code of digits right-aligned with blanks to 6 characters)
// and always compared trimmed, a missing one as "".
struct Raggruppamento
{
    qint32 id = 0;  // 0: not saved yet
    QString codice; // as typed or shown: trimmed
    QString descrizione;
    QString note;
    bool operator==(const Raggruppamento &) const = default;
};

// A service of a grouping, as its grid shows it.
struct PrestazioneRaggruppata
{
    QString sigla;
    QString descrizione;
    bool operator==(const PrestazioneRaggruppata &) const = default;
};

// The statistical groupings of one company database and their services.
// Every change runs in one transaction; a change the rules refuse throws
// Errore(Rifiutata) whose description is the Italian message to show, a
// database failure the data layer's Errore with the database's reason.
// Values are always bound, never spliced into the SQL.
class ArchivioRaggruppamenti
{
public:
    static constexpr int Rifiutata = 5;
    static constexpr int Lunghezza = 6; // of Raggruppamenti.Codice and Programmi.CodRaggruppamento

    static const QString MessaggioModificatoDaAltri;
    static const QString MessaggioEliminato;
    static const QString MessaggioPrestazioneInesistente;
    // A new grouping's code that another grouping has (%1: the code); thrown
    // as Errore(CodiciErrore::CodiceDuplicato).
    static const QString MessaggioCodiceEsistente;
    // The code check's query of the window's code field (the frame's
    // "CodiceEsistente" directive, which binds the typed code as a parameter).
    static const QString QueryCodiceEsistente;

    explicit ArchivioRaggruppamenti(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The code as it is stored.
    static QString CodiceAllineato(const QString &codice);

    // The grouping of that Id (its code trimmed); nothing when there is none.
    std::optional<Raggruppamento> Leggi(qint32 id);

    // Saves the grouping and returns its Id, all in one transaction. A new
    // grouping (id 0) is added with the aligned code and every service of
    // assegnate is given its code (taken from the grouping it was in);
    // refused (CodiciErrore::CodiceDuplicato) when another grouping has its
    // code, checked under the save's write lock since another PC may have
    // stored it after the card checked it. A saved
    // grouping writes its description and notes over letto, the values read
    // when it was loaded: refused when the row is gone or another user changed
    // one of the fields being written since; its code and services are not
    // touched (they are written as they change, below).
    qint32 Salva(const Raggruppamento &raggruppamento, const Raggruppamento &letto = {},
                 const QStringList &assegnate = {});

    // Deletes the grouping of that Id and empties the grouping of its
    // services, in one transaction. A grouping already gone is no failure.
    void Elimina(qint32 id);

    // The services of the grouping of that code, by code.
    QList<PrestazioneRaggruppata> Prestazioni(const QString &codice);
    // The description of the service of that code; nothing when there is none.
    std::optional<QString> DescrizionePrestazione(const QString &sigla);

    // Gives the service the grouping of that code (taking it from the one it
    // was in). Refused when no service has that code.
    void Assegna(const QString &codice, const QString &sigla);
    // Takes the service out of the grouping of that code; a service that is
    // no longer in it (another user moved it) is left as it is.
    void Togli(const QString &codice, const QString &sigla);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
