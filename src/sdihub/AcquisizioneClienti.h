#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The clients-to-SdI run of the hub, without widgets: every client package
// that the web transfer job brought in (a waiting kind-A row of
// DiarioFlussiWeb) whose client holds a flow in force towards SdI becomes one
// SdI supply: unpacked, its files kept in XMLDaClienti, a control file added,
// zipped, signed, encrypted, journalled and handed to SdI; then the package
// leaves the waiting folder.
namespace AcquisizioneClienti {

// ---- Supply names ----------------------------------------------------------------------------

// The year and the day of the year: 2020-12-31 -> "2020366".
QString DataGiuliana(const QDate &data);
// What a run fixes when its card is prepared: the prefix of its supplies
// ("FI." + node + "." + yyyyddd + "." + hhmm + ".") and the creation time of
// their control files ("yyyy-MM-ddThh:mm:ss", whatever the locale).
struct Preparazione
{
    QString prefisso;
    QString dataOraCreazione;
    bool valida() const { return !prefisso.isEmpty(); }
};
Preparazione Prepara(const QDateTime &adesso, const QString &nodo);
// nnn: the counter (plus 899 for a test package) in three digits, its last three.
QString Progressivo(int contatore, bool prova);
// The name of SdI's outcome file of a supply: "EO." + the supply name without
// "FI." and ".zip" + ".xml".
QString NomeEsito(const QString &nomeFornitura);
// The control file FileQuadraturaFTP, byte for byte (12 lines, CR LF).
QByteArray FileQuadratura(const QString &nodo, const QString &dataOraCreazione, const QString &nomeSupporto,
                          qint64 numeroFile);

// ---- The packages waiting -------------------------------------------------------------------------

struct Pacchetto
{
    qint32 id = 0;
    QString nome;              // NomeFileClienteWeb
    QString identificativo;    // IdentificativoFiscaleClienteWeb
    bool copiaFattura = false; // kind E: the copy of an issued invoice, never sent to SdI
    QString motivo;            // why it waits, once a preparation or a run has looked at it ("" none known)
};

// The waiting rows (TipoFlussoCliente 2, not TrattatoVersoSDI), in the
// journal's order, with what can be told before unpacking (the name, the
// delegation, the file).
QList<Pacchetto> PacchettiInAttesa(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, const QDate &oggi);

// Why a package name cannot be taken ("" when it can): a plain base name
// holding "_" after its "IT" prefix, no folder, no "..".
QString MotivoNome(const QString &nome);

// The page of the card: "Nessun File da elaborare!", or "File da elaborare:"
// and every waiting name (HTML-escaped), each with its reason when one is known.
QString Pagina(const QList<Pacchetto> &pacchetti);

// ---- The run ------------------------------------------------------------------------------------------

// Texts of the reasons a package waits.
inline const QString MotivoCopiaFattura = QStringLiteral("copia di fattura emessa verso il cliente");
inline const QString MotivoSenzaDelega = QStringLiteral("nessuna delega in vigore verso SDI");
inline const QString MotivoFileAssente = QStringLiteral("file non presente in TempDatiDaClienti");
inline const QString MotivoGiaInFornitura = QStringLiteral("pacchetto già registrato in una fornitura");

struct Risultato
{
    QStringList forniture;     // the supply names made, in order
    QList<Pacchetto> inAttesa; // the packages left waiting, with their reasons
    // Supplies journalled by a run stopped half way, no longer in SdI's folder
    // in either form and with no outcome of SdI yet: their packages wait
    // (not marked delivered) until SdI's outcome shows that SdI took them.
    QStringList daVerificare;
};

// Runs the acquisition on the hub's connection: the lock must be held by the
// caller. First the SdI folders the run will touch must be known for SdI's
// (CartelleScambio: its own mark, or a folder never used, marked at its first
// delivery), and the working share for the hub's when the run finishes a
// delivery, delivers a package or finds a package's file missing: else it
// throws Errore CartelleScambio::ErroreNonRiconosciuta before anything is
// done. Each package's supply is copied whole into SdI's
// folder under a hidden temporary name, then journalled (supply, detail,
// package in a supply) in one transaction, then put under its name; only
// then is the package deleted and its row marked delivered (FirmatoCifrato).
// First the run finishes the deliveries that a run stopped between those
// steps left journalled: a supply is marked delivered only when it stands in
// SdI's folder under its name (its temporary copy takes it), or once SdI's
// outcome of it is booked; one found in neither form waits (daVerificare).
// Then it removes the temporary copies no journal row names. A failing step
// throws Errore naming the package, the step and the cause ("Pacchetto X: la
// consegna a SDI non riuscita."); what was done before stays, and the next
// run takes it from there. avanzamento (may be empty) hears the name of each
// package taken.
Risultato Esegui(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, const Preparazione &preparazione,
                 const QDate &oggi, const std::function<void(const QString &)> &avanzamento = {});

} // namespace AcquisizioneClienti
