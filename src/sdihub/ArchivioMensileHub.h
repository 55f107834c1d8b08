#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The hub's monthly archive, without widgets: the month lists of the two
// archive windows, the month folders under the archive root (each with its
// GestioneSDI.db and seven sub-folders) and the move of one month's journal
// rows, with every file they name, out of the working database and share.
namespace ArchivioMensileHub {

// The first entry of each list.
inline const QString VoceZeroCopia = QStringLiteral("Seleziona il Mese da copiare");
inline const QString VoceZeroSelezione = QStringLiteral("Mese in corso (default)");

// The archive's sub-folders, mirroring folders of the working share.
QStringList SottoCartelle();

struct VoceMese
{
    QString testo;        // "2019-01 (Gennaio 2019)" ("" parts for entry 0)
    QString primoGiorno;  // yyyyddd of the first day
    QString ultimoGiorno; // yyyyddd of the last day
    QString cartella;     // "2019-01/"
};

// yyyy + three-digit day of the year.
QString DataGiuliana(const QDate &data);
// The Italian name of the month (1-12) with a capital initial.
QString NomeMese(int mese);

// Entry 0 (voceZero, no folder), then one entry per month from January 2019
// to oggi's month, oldest first.
QList<VoceMese> ElencoMesi(const QDate &oggi, const QString &voceZero);

// The folder of a month entry under the archive root ("" for entry 0).
QString CartellaArchivio(const VoceMese &voce);

// "Gennaio 2019 - " for a month folder ending in "2019-01/" (or "\"); "" for
// an empty folder or one whose name does not end so.
QString PrefissoMese(const QString &cartellaMese);

// True when the month folder holds GestioneSDI.db.
[[nodiscard]] bool StrutturaEsiste(const QString &cartellaMese);
// Makes the month folder, its sub-folders and an empty GestioneSDI.db of the
// journal tables through the schema engine; Errore when it cannot.
void CreaStruttura(const QString &cartellaMese);

inline const QString MessaggioStrutturaInesistente = QStringLiteral("La Struttura selezionata non esiste!");
inline const QString MessaggioMeseNonSelezionato = QStringLiteral("Occorre selezionare il Mese!");

// What the move left in the working data: the flows of the month that are
// not finished yet (their count and first names), each with why.
struct FlussoIncompleto
{
    QString nome;
    QString motivo;
};
QList<FlussoIncompleto> FlussiIncompleti(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub,
                                         const VoceMese &mese);
// The refusal told in words.
QString TestoFlussiIncompleti(const QList<FlussoIncompleto> &flussi);

// How a move ended.
struct EsitoCopia
{
    int righeWeb = 0;      // DiarioFlussiWeb rows moved
    int righeGestione = 0; // DiarioFlussiGestioneSDI rows moved (with their details)
    int fileSpostati = 0;  // files moved into the archive
};

// Progress text of a move ("1)DiarioFlussiWeb 3 di 40").
using Avanzamento = std::function<void(const QString &testo)>;

// The move of one month into the archive folder cartellaMese (made ready
// beforehand: StrutturaEsiste). Holds FlussiWeb.flag for its run (refused
// while another party holds it) and refuses a month with unfinished flows.
// The archive is reached on a connection of its own. A file is deleted from
// the share only after its copy in the archive is complete and checked; a
// failed copy stops the move (Errore) with that row untouched in the working
// data. Each step's archive rows and the removal of the same working rows
// are committed together; rows already in the archive (a move stopped
// midway) are not written twice; a step whose rows another PC changed during
// the move commits nothing. Throws Errore with the message to show.
EsitoCopia CopiaMese(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, const VoceMese &mese,
                     const QString &cartellaMese, const Avanzamento &avanzamento = {});

// Moves a file from the source folder into the target folder (replacing a
// file of that name there), checked before the source is deleted. False when
// the source is not there (passed over); Errore when the copy fails or the
// source is not a regular file.
bool SpostaFile(const QString &nome, const QString &origine, const QString &destinazione);
// Moves out of the source folder every file the zip's directory names; entries
// that are not plain names are passed over. The count of files moved.
int SpostaFileElencoZip(const QString &fileZip, const QString &origine, const QString &destinazione);

} // namespace ArchivioMensileHub
