#pragma once

#include "customers/ArchivioRubricaTelefonica.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// The phone directory as the address book that desk phones load: the file
// phonebook.XML of the data folder. One line a tag, no indentation, no
// attributes; every line ends with LF and the last is followed by CR LF:
//
//     <?xml version="1.0" encoding="UTF-8"?>
//     <AddressBook>
//     <Contact>                       nine lines per entry, numbered from 1
//     <LastName>1</LastName>
//     <FirstName>Rossi &amp; C.</FirstName>
//     <Phone>
//     <phonenumber>02 1234</phonenumber>
//     <accountindex>1</accountindex>
//     <downloaded>0</downloaded>
//     </Phone>
//     </Contact>
//     </AddressBook>
//
// Values go through NormalizzaTestoXml. No function here shows a message.
namespace EsportazioneRubricaXml {

// The file's name in the data folder (path slot 2).
inline const QString NomeFile = QStringLiteral("phonebook.XML");

// "<tag>" and "</tag>", each with its LF.
QString ApriTagRubrica(const QString &tag);
QString ChiudiTagRubrica(const QString &tag);
// "<tag>value</tag>" with its LF, the value as text made safe for XML.
QString ElementoRubrica(const QString &tag, const QVariant &valore);

// Appends one Contact element per entry to testo, numbered from 1 in the
// order given.
void ScriviContattiRubrica(QString &testo, const QList<ContattoTelefonico> &contatti);

// The whole file: the declaration, the AddressBook with the entries, CR LF.
// In UTF-8, as the declaration says.
QByteArray ContenutoRubrica(const QList<ContattoTelefonico> &contatti);

// The file's path: the data folder and NomeFile.
QString PercorsoFile();

// Writes the file whole or not at all: under a temporary name beside it, put
// in its place at the end (a link bearing the name is replaced, not
// followed). On a failure the file there stays as it was and Errore is
// thrown with the cause.
void Scrivi(const QString &percorso, const QByteArray &contenuto);

} // namespace EsportazioneRubricaXml
