#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// The packages downloaded from the intermediary for every company of the
// installation (MultiDiarioFlussiSDI of GestioneFE.db in the shared e-invoice
// traffic folder): one package read for its detail page, and the flag
// Inviato that tells whether its company has taken it. Plain functions on a
// connection given by the caller; they throw Errore.
namespace ArchivioMultiDiarioFE {

// The named connection of GestioneFE.db and its file name (without extension).
inline const QString ConnessioneFE = QStringLiteral("dbFE");
inline const QString NomeDatabase = QStringLiteral("GestioneFE");
// The program code the start-up reception writes into CodiceProgramma.
inline const QString CodiceProgramma = QStringLiteral("Velmorasti");

struct Pacchetto
{
    qint32 id = 0;
    QDateTime dataOra;
    QString nomeFileZip;
};

// The package of that ID; nullopt when there is none.
std::optional<Pacchetto> Leggi(const std::shared_ptr<tqGestioneTabelle::Connessione> &c, qint32 id);

// Sets Inviato of the package in one transaction: false, its company takes
// it again at its next opening; true, it is not taken. Throws Errore
// (nothing written) when the package is not there or the write fails.
void ImpostaInviato(const std::shared_ptr<tqGestioneTabelle::Connessione> &c, qint32 id, bool lInviato);

// The detail page of a package: its Id, date and time ("dd/mm/yyyy
// hh:mm:ss") and file name, each after its label and apart by a blank line;
// the name is escaped as HTML text.
QString PaginaDettagli(const Pacchetto &p);

// The side-menu fragment with the link that switches the list: its text is
// " Visualizza tutti i file" while only the packages not yet taken show
// (lTutti false), " Solo i file da inviare" while all of them show.
QString FrammentoComando(bool lTutti);

// Writes the detail page as the file "FileFEMultiDiarioFlussiSDI.htm" of the
// program's temporary folder (an older file replaced) and returns its path.
// Throws Errore when it cannot be written.
QString ScriviPaginaDettagli(const QString &cPagina);

} // namespace ArchivioMultiDiarioFE
