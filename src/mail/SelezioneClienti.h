#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The customer selection of a document run: the working table
// ClientiSelezionati (IDRubrica, Flag, Postazione) of the company database,
// written whole by the window that prepares a run, narrowed by the check list
// (Flag) and read by the windows that merge or send. Each user at each PC has
// a selection of its own (the rows of its Postazione): a store works on one
// user's rows only, so two users preparing runs in one company never see or
// replace each other's. Rows without a key, left by an older version, are
// read by nobody and dropped by the next writer. No widgets; every value is
// bound.
namespace SelezioneClienti {

// What the communication window asks for. An empty town, province or service
// adds no condition.
struct Criteri
{
    bool lEmail = false;          // e-mail mode: only customers with an address
    bool lSospesi = false;        // invoicing suspended (a RubricaVarie row)
    bool lFineAssistenza = false; // a subscription with an end of assistance (any date)
    bool lFatture = false;        // an issued document not settled
    QString cComune{};            // town of the postal branch
    QString cProvincia{};         // province of the postal branch
    QString cProgramma{};         // service of a subscription (it must exist in Programmi)
};

// A row of the check list.
struct Riga
{
    qint32 nIDRubrica = 0;
    bool lFlag = false;
    QString cCodice; // "" for a customer deleted since
    QString cRagioneSociale;
    QString cPartitaIva;
};

class Archivio
{
public:
    // The selection of this user at this PC (ComandiRubrica::PostazioneSelezione).
    explicit Archivio(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);
    // The selection of the user cPostazione.
    Archivio(std::shared_ptr<tqGestioneTabelle::Connessione> connessione, QString cPostazione);

    const QString &Postazione() const { return m_postazione; }

    // Replaces the selection with the customers that match, each once, all
    // ticked, in one transaction; returns how many.
    int Seleziona(const Criteri &c);
    // Replaces the selection with one customer (the customer card's commands).
    void SelezionaSoloCliente(qint32 nIDRubrica);

    int Totale() const;
    int Selezionati() const;
    // The rows with their customers, by name and code.
    QList<Riga> Righe() const;
    // The customers ticked, by name and then IDRubrica.
    QList<qint32> ClientiSelezionati() const;

    // Ticks one customer in or out, or every row.
    void ImpostaFlag(qint32 nIDRubrica, bool lFlag);
    void ImpostaTutti(bool lFlag);

    // The provinces of the customers' branches, distinct, in order ("" for a missing one).
    QStringList Province() const;

private:
    // Empties this user's selection (and the rows without a key).
    void svuota();

    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
    QString m_postazione;
};

} // namespace SelezioneClienti
