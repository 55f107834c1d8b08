#pragma once

#include "sdi/AziendeDelega.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The printed list "ELENCO AZIENDE CON DELEGA MANDATO" (landscape): the
// companies with the mandate, 23 to a page under the repeated header, then
// the notes, and either the intermediary's declaration with its signature or
// the three lines of a group's service list.
namespace StampaAziendeDelega {

struct Dichiarazione
{
    bool intermediario = true; // the declaration of an intermediary (else a group's service list)
    QString nominativo;        // the intermediary's name
    QString codiceFiscale;     // the intermediary's tax code
    QString comunicazioni;     // notes printed under the list ("": none)
};

// What the header and the privacy line name.
struct Intestazione
{
    QString cartellaArchivi; // the data folder (path slot 2)
    QString casella;         // the installation's registration number ("" or blanks: not assigned)
    QString intestatario;    // IntestatarioServizio
    QString titolare;        // TitolareTrattamento
    QString versione;        // "major.minor.revision"
};

// Reads the tax data of one company, while its row is printed.
using LetturaDatiFiscali = std::function<AziendeDelega::Azienda(const AziendeDelega::Azienda &)>;

// Prints on one new print job owned by proprietario. False when the job did
// not start (the user gave up, or the output could not be opened); a
// cancellation during the rows ends the job with the rows laid out, without
// notes and declaration.
bool Stampa(QWidget *proprietario, const QList<AziendeDelega::Azienda> &aziende, const Dichiarazione &d,
            const Intestazione &i, const LetturaDatiFiscali &leggi);

// The "Nr. Registrazione: " line of the header.
QString RigaRegistrazione(const Intestazione &i);
// The program line of the header: "Velmorasti - <edition> (Versione 1.2.0034)".
QString RigaProgramma(const QString &versione);

} // namespace StampaAziendeDelega
