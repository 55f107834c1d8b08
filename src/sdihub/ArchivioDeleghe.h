#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// A delegating company: a row of Deleghe.
struct Delega
{
    qint32 id = 0; // 0: not saved yet
    QString identificativoFiscale;
    QString partitaIva;
    QString nominativo;  // for the clients of Norvel and Quintar
    QString nominativo2; // for the clients of Velmorasti
    QString annotazioni;
    bool operator==(const Delega &) const = default;
};

// Where a delegated flow comes from and goes to (the stored codes).
namespace TipoFlusso {
inline constexpr int NonScelto = 0;
inline constexpr int Cliente = 1;
inline constexpr int SdI = 2;
} // namespace TipoFlusso

// A delegated flow of a company: a row of DelegheDettagli. An invalid date
// is a date left empty (stored Null).
struct FlussoDelega
{
    qint32 id = 0; // 0: not saved yet
    qint32 idDelega = 0;
    QDate dataDelega;
    QDate scadenzaDelega;
    QString nominativoInvio;
    QString pathCartella; // the client number
    QString siglaProgramma;
    bool sospensione = false;
    int mittente = TipoFlusso::NonScelto;
    int destinatario = TipoFlusso::NonScelto;
    QString note;
    bool operator==(const FlussoDelega &) const = default;
};

// A flow with its company, as the delegation lists read it.
struct FlussoConDelega
{
    FlussoDelega flusso;
    Delega delega;
};

// A channel by which the web transfer job sends a client's files from SdI.
struct CanaleCliente
{
    int destinatario = TipoFlusso::NonScelto;
    QString siglaProgramma;
    QString pathCartella;
    bool operator==(const CanaleCliente &) const = default;
};

// The SQL text of a test on DelegheDettagli with its bound values.
struct CondizioneSql
{
    QString sql;
    QVariantList parametri;
};

// The delegation register (Deleghe with DelegheDettagli, on the hub's
// connection): the one place that reads and writes it. Every change runs in
// one transaction; a refused change throws Errore whose description is the
// Italian message to show; values are always bound, never spliced into SQL.
class ArchivioDeleghe
{
public:
    // Error numbers of a refusal.
    static constexpr int Rifiutata = 5;
    static constexpr int Duplicata = 457;

    static const QString MessaggioCodiceFiscaleEsistente;
    static const QString MessaggioPartitaIvaEsistente;
    static const QString MessaggioModificataDaAltri;
    static const QString MessaggioDelegaEliminata;
    static const QString MessaggioFlussoEliminato;
    // The query of the client number's description (the field's directive).
    static const QString QueryNumeroRegistrazione;

    // The register on the hub's connection (dbSDI).
    ArchivioDeleghe();
    explicit ArchivioDeleghe(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // ---- Delegations ----
    std::optional<Delega> Leggi(qint32 id);
    // What a delegation's tax code or VAT number collides with (trimmed,
    // without regard to case, the row itself excluded; an empty VAT number
    // never collides).
    enum class Doppione { Nessuno, CodiceFiscale, PartitaIva };
    Doppione CercaDoppione(const Delega &delega, bool codiceFiscale = true, bool partitaIva = true);
    static QString MessaggioDoppione(Doppione doppione);
    // Saves the delegation and returns its Id. The duplicates are checked
    // again under the save's write lock (Errore Duplicata). A saved row is
    // written over letto, the values read: refused when gone or when another
    // user changed a field being written since.
    qint32 Salva(const Delega &delega, const Delega &letto = {});
    // Deletes the delegation with its flows (a row gone already is no error).
    void Elimina(qint32 id);

    // ---- Flows ----
    // The flows of a delegation by DataDelega (empty first), then ID.
    QList<FlussoDelega> Flussi(qint32 idDelega);
    std::optional<FlussoDelega> LeggiFlusso(qint32 id);
    // Saves the flow and returns its Id; a saved flow is written over letto
    // as a delegation is. Refused when its delegation is gone.
    qint32 SalvaFlusso(const FlussoDelega &flusso, const FlussoDelega &letto = {});
    void EliminaFlusso(qint32 id);
    // The sender name and program of the first flow of a client number
    // (by ID); nothing when no flow has it.
    struct Titolare
    {
        QString nominativoInvio;
        QString siglaProgramma;
    };
    std::optional<Titolare> TitolareNumero(const QString &pathCartella);

    // ---- Readers of the hub's runs (every one leaves suspended flows out) ----

    // The test of a flow in force on that day, on the columns of
    // DelegheDettagli (qualified by alias when given): its start on or
    // before the day and its end on or after it; an empty date sets no bound.
    static CondizioneSql CondizioneDelegaValida(const QDate &oggi, const QString &alias = QString());
    // The flows towards SdI of the sender's delegation, in force and not
    // suspended (the origin is not tested): a client package is taken only
    // when there is one.
    QList<FlussoDelega> FlussiVersoSdI(const QString &identificativo, const QDate &oggi);
    // The client-to-client flows in force of the sender's delegation: the
    // copies of its issued invoices.
    QList<FlussoDelega> FlussiCopiaFatture(const QString &identificativo, const QDate &oggi);
    // The tax identifier of the delegation with that VAT number ("" when
    // none); flows are not looked at.
    QString IdentificativoDaPartitaIva(const QString &partitaIva);
    // The distinct channels of a client's flows in force from SdI: those
    // whose origin is SdI, or whose program is "Quintar", or whose program
    // is "Velmorasti" with SdI as destination; by program.
    QList<CanaleCliente> CanaliDaSdI(const QString &identificativo, const QDate &oggi);
    // The flows of one client number, not suspended, with their company; in
    // force on that day unless oggi is invalid (then all of them), by
    // company and ID.
    QList<FlussoConDelega> FlussiNumero(const QString &pathCartella, const QDate &oggi);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
