#pragma once

#include <QString>

// What the data-folder location dialog decides about a path, without its
// window: the parts of a path, its classification with the write probe, the
// texts of each mode and result, and how paths are matched on disk.
//
// Paths use "/" and folders end with "/". The data folder is
// ".../ARCHIVI.TQ/Velmorasti/"; names on disk are matched without regard to
// letter case, as the data folders shared with Windows PCs were always named,
// and a path is kept as the disk spells it.
namespace LocalizzazioneArchivi {

// Modes of the dialog.
enum Modo : quint8 {
    ModoModifica = 0,         // change of a reachable data folder
    ModoPrimoAvvio = 1,       // first start: no previous folder
    ModoNonRaggiungibile = 2, // the previous folder's data cannot be reached
};

// Results of VerificaPercorso.
enum Esito : quint8 {
    PercorsoNonValido = 0,
    NuovaStruttura = 1, // a new ARCHIVI.TQ structure can be made
    DatiEsistenti = 2,  // existing data can be linked
    SenzaPermessi = 3,  // no read/write rights
};

// The file that marks a usable data folder, with its leading separator.
inline const QString FileCatalogo = QStringLiteral("/CatalogoDitte.db");
// The folder created and removed to test the right to write.
inline const QString CartellaSonda = QStringLiteral("AYBDR354903443BDFOHVDSHR4UYVHW894375943DSF");

struct Parti
{
    QString cRadice;       // the path up to its first "/ARCHIVI.TQ/" (case ignored); the whole path without one
    QString cParteArchivi; // from that "/ARCHIVI.TQ/" to the end; "" without one
    QString cParteDati;    // from the last "/ARCHIVI.TQ/Velmorasti/" (case ignored) to the end; "" without one
    QString cServer;       // a network path's "//server"; "" otherwise
};
Parti ScomponiPercorso(const QString &percorso);

struct Verifica
{
    Esito esito = PercorsoNonValido;
    QString cCompletamento; // "", "Velmorasti/" or "ARCHIVI.TQ/Velmorasti/"
};
// Classifies the path (a folder ending in "/"); cDatabase is the marker file
// with its leading "/". A probe folder is created where a new structure or the
// data would go and removed again; only a probe that could be made and removed
// counts as the right to write.
Verifica VerificaPercorso(const QString &percorso, const QString &cDatabase = FileCatalogo);

// The labels 0 to 3 of a mode (label 3 is "" where it is hidden); cServer
// fills the warning of mode 2.
struct Messaggi
{
    QString etichetta[4];
};
Messaggi ImpostaMessaggi(Modo modo, const QString &cServer);
// Label 5 for a result in a mode.
QString TestoEsito(Esito esito, Modo modo);

// The path as the disk spells it, each name matched without regard to case
// ("" when some part of it does not exist). A trailing "/" is kept.
QString PercorsoSuDisco(const QString &percorso);
// True when the file or folder exists, names matched without regard to case.
bool Esiste(const QString &percorso);
bool EsisteCartella(const QString &percorso);

// The path made clean (no "." or "..", no doubled "/"), absolute, ending in
// "/", and spelled as on disk as far as it exists there.
QString NormalizzaCartella(const QString &percorso);

} // namespace LocalizzazioneArchivi
