#pragma once

#include "sdihub/ArchivioDeleghe.h"

#include <QDate>
#include <QList>
#include <QString>

class QWidget;

// The two delegation lists of a client number: the DatiCF file (the
// companies that may send to SdI through the hub, read by the company side)
// and the printed list "ELENCO AZIENDE CON DELEGA MANDATO" as a PDF file.
namespace ElenchiDeleghe {

// A flow of the DatiCF file is in force on that day: an empty start counts as
// 01/01/2018, an empty end as 31/12/2040.
[[nodiscard]] bool DelegaInVigore(const QDate &inizio, const QDate &fine, const QDate &oggi);

// The DatiCF text of the flows of a client number (every flow of the number,
// as the register gives them): a line per flow from the client to SdI in
// force and not suspended; the name made safe as XML and never empty (the
// Norvel/Quintar name, else the Velmorasti one, else the identifier). Lines
// joined by CR LF, a closing CR LF.
QString TestoDatiCF(const QList<FlussoConDelega> &flussi, const QDate &oggi);

// Writes the DatiCF text whole (a temporary file renamed over the old one);
// false when it could not.
[[nodiscard]] bool ScriviDatiCF(const QString &percorso, const QString &testo);

// What the printed list of a client number shows: its flows in force on that
// day, not suspended, sorted by the printed name (the Velmorasti name when
// the client's program is "Velmorasti", else the other one).
struct Elenco
{
    QString numero;
    QString nominativoCliente; // the holder of the number, as the print card shows it
    QString programma;         // of the number's first flow
    QDate ultimoAggiornamento; // the latest start of its flows (invalid: none)
    QList<FlussoConDelega> righe;
};
Elenco LeggiElenco(ArchivioDeleghe &archivio, const QString &numero, const QString &nominativoCliente,
                   const QDate &oggi);
// The name a row prints.
QString NominativoStampato(const Elenco &elenco, const FlussoConDelega &riga);

// Prints the list into percorso + ".pdf" (the print job's "__POSTEL__"
// output), owned by proprietario; titoloCompleto adds the title mark of a
// list written straight into the lists folder. True only when the file
// exists and the job was neither refused nor cancelled.
[[nodiscard]] bool StampaElencoDelega(QWidget *proprietario, const Elenco &elenco, const QString &percorso,
                                      bool titoloCompleto, const QDate &oggi);

} // namespace ElenchiDeleghe
