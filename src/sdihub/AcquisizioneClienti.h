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

// The hidden file of the hub's own in SdI's exchange folders (DatiVersoSdI,
// DatiVersoSdITest), written there before the journal row of the first
// supply the folder gets (SdI never takes a name beginning with "."). A
// folder without it, where a journalled supply not yet marked delivered lies
// neither under its temporary name nor under its own, proves nothing about
// SdI having taken the supply: it may be an empty folder in place of the
// share (a share not mounted).
inline const QString FileSegnoScambio = QStringLiteral(".CartellaScambioSdI");

struct Risultato
{
    QStringList forniture;     // the supply names made, in order
    QList<Pacchetto> inAttesa; // the packages left waiting, with their reasons
};

// Runs the acquisition on the hub's connection: the lock must be held by the
// caller. Each package's supply is copied whole into SdI's folder under a
// hidden temporary name, then journalled (supply, detail, package in a
// supply) in one transaction, then put under its name; only then is the
// package deleted and its row marked delivered (FirmatoCifrato). First the
// run finishes the deliveries that a run stopped between those steps left
// journalled (one whose supply is in neither form in an exchange folder
// without FileSegnoScambio stops the run with that cause, its package
// waiting: never marked delivered on such a folder), and removes the
// temporary copies no journal row names. A
// failing step throws Errore naming the package, the step and the cause
// ("Pacchetto X: la consegna a SDI non riuscita."); what was done before
// stays, and the next run takes it from there. avanzamento (may be empty)
// hears the name of each package taken.
Risultato Esegui(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, const Preparazione &preparazione,
                 const QDate &oggi, const std::function<void(const QString &)> &avanzamento = {});

} // namespace AcquisizioneClienti
