#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// The reports of the two flow monitors, without widgets: one journal row told
// in words (which run did what to it, where its files went, what it still
// waits for). The builders are pure functions of the row; the readers take
// it from the current journals of dbSDI. Names and values from the journals
// are HTML-escaped.
namespace MonitoraggioFlussi {

// A row of DiarioFlussiWeb.
struct RigaFlussoWeb
{
    qint64 id = 0;
    QDateTime dataOra; // invalid: Null
    int tipo = 0;      // TipoFlussoCliente
    QString nomeFileClienteWeb;
    QString nomeFileSDIWeb;
    QString identificativo;
    bool inviatoACliente = false;
    bool trattatoVersoSDI = false;
    QVariant numeroEmesse, numeroRicevute, numeroNotifiche; // Null allowed
};

// A row of DiarioFlussiGestioneSDI.
struct RigaFlussoSdI
{
    qint64 id = 0;
    QDateTime dataOra;
    int tipo = 0; // TipoFlussoSDI
    QString nomeFileSDI;
    bool trattatoVersoCliente = false;
    QString esitoFlusso;
    QVariant numeroEmesse, numeroRicevute, numeroNotifiche;
};

// A detail row of a supply.
struct DettaglioFornitura
{
    QString identificativo;
    QString nomeFileCliente;
};

// What a report needs besides the row: "\\HOST" of the working share, the
// transfer job's name, the web server's address.
struct Contesto
{
    QString server;
    QString nomeTrasferimento;
    QString serverWeb;
};
Contesto ContestoHub();

// A date as the system writes it by default: "dd/mm/yyyy hh:mm:ss", the
// date alone at midnight, "" for Null.
QString TestoData(const QDateTime &d);

QString ReportClienti(const RigaFlussoWeb &riga, const Contesto &contesto);
// "<p>Dettagli:<BR>" and "<li>id (file)<BR>" per row.
QString ElencoDettagliSupporto(const QList<DettaglioFornitura> &dettagli);
// fileEsito: the path of the supply's outcome file in EsitiFlussi, "" when
// it is not there (no link then).
QString ReportSdI(const RigaFlussoSdI &riga, const QList<DettaglioFornitura> &dettagli, const Contesto &contesto,
                  const QString &fileEsito);

// Readers of the current journals; none when the row is not there.
std::optional<RigaFlussoWeb> LeggiFlussoWeb(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, qint64 id);
std::optional<RigaFlussoSdI> LeggiFlussoSdI(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, qint64 id);
QList<DettaglioFornitura> LeggiDettagli(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, qint64 idFornitura);
// The outcome file of a supply sent by the hub, in EsitiFlussi ("" when it
// is not a plain file there).
QString FileEsito(const QString &nomeFornitura);

// The whole page of a row ("" for a row not there).
QString PaginaClienti(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, qint64 id);
QString PaginaSdI(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, qint64 id);

} // namespace MonitoraggioFlussi
