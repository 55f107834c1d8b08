#pragma once

#include "cases/ControlliPratiche.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// A customer case: a row of Pratiche.
struct Pratica
{
    qint32 id = 0; // 0: not stored yet
    qint64 codRubrica = 0;
    QDateTime dataApertura;
    QString oggetto;
    QString note;
    QDate dataChiusura; // invalid: open case (stored as Null)
    int priorita = 0;   // 0 to 3
    bool operator==(const Pratica &) const = default;
};

// A stored case and its activities as a card read (or last saved) them.
struct PraticaLetta
{
    Pratica pratica;
    std::vector<Attivita> attivita;
};

// The customer cases of one company database with their activities, and the
// transfer of a closed case's chargeable activities to the charge queue.
// Every change runs in one transaction; failures throw Errore with the text
// to show (a refusal: Errore(Rifiutata)). Values are always bound.
class ArchivioPratiche
{
public:
    static constexpr int Rifiutata = 5;
    static const QString MessaggioPraticaEliminata;
    static const QString MessaggioModificataDaAltri;

    explicit ArchivioPratiche(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // Unlinks every activity whose charge row is no longer in the queue (the
    // queue's windows deleted it): it counts again as never transferred.
    // Returns the activities unlinked.
    int RiparaCollegamenti();

    std::optional<Pratica> Leggi(qint32 id);
    // The case's activities by date, then Id, with the invoice of their charge row.
    std::vector<Attivita> LeggiAttivita(qint32 idPratica);
    // The subject of the case ("" when there is none).
    QString Oggetto(qint32 id);
    // The phone of the customer's first branch (lowest TipoSede), as stored.
    QString Telefono(qint64 codiceCliente);

    // An attached document of a case, as its list shows it; origine is the
    // chosen file of one that waits for the save of a new case.
    struct AllegatoPratica
    {
        qint32 id = 0;
        QString nomeFile;
        QString estensione;
        QString note;
        QString origine;
    };
    // The documents of the case filed under its customer, by name.
    QList<AllegatoPratica> Allegati(qint32 idPratica, qint64 codiceCliente);

    // The case after a save: its Id and its activities with their Ids.
    struct Salvata
    {
        qint32 id = 0;
        std::vector<Attivita> attivita;
    };
    // Stores the case and makes its stored activities equal to attivita (new
    // ones added, the others written back, those missing deleted), in one
    // transaction; a stored activity keeps its link to the charge queue. A
    // new case (id 0) is added, with the documents that waited for it
    // (allegati, copied into cartellaAllegati, the customer's folder; a name
    // taken there is refused). Nothing changes when it fails: the Ids handed
    // out go with the rollback (only the result carries them) and the files
    // copied are removed.
    // A stored case is written only while it and its activities are still
    // as they were read (letta: the case and its activities as the card
    // loaded or last saved them; the links to the charge queue aside):
    // otherwise another user changed it meanwhile and the save is refused.
    Salvata Salva(const Pratica &pratica, const std::vector<Attivita> &attivita,
                  const std::vector<AllegatoPratica> &allegati = {}, const QString &cartellaAllegati = {},
                  const std::optional<PraticaLetta> &letta = std::nullopt);

    // Deletes the case and, by the relation, its activities; attachments and
    // charge rows stay.
    void Elimina(qint32 id);

    // The activities of a closed case still to be transferred: a non-zero
    // amount, the charge box ticked, no charge row yet.
    int ContaDaTrasferire(qint32 idPratica);
    // Writes one charge row per such activity and links the activity to it,
    // each pair in one transaction; an activity that another PC linked
    // meanwhile adds nothing. Returns the rows written.
    int TrasferisciAddebiti(qint32 idPratica);

private:
    Salvata salva(const Pratica &pratica, const std::vector<Attivita> &attivita,
                  const std::vector<AllegatoPratica> &allegati, const QString &cartellaAllegati,
                  const std::optional<PraticaLetta> &letta, QStringList &copiati);
    // Throws the refusal when the stored case is not what was read.
    void verificaLetta(const PraticaLetta &letta);

    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
