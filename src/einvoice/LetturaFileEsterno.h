#pragma once

#include <QString>
#include <QStringList>

// What the outside-file viewer does with the file the user picked, without a
// screen: the checks of its card, the page prepared for the e-invoice viewer
// and where it is written.
namespace LetturaFileEsterno {

// The file dialog's filter for the kind chosen, as "description|patterns"
// with the patterns separated by ";", and the same in Qt's form.
QString FiltroSorgente(bool lMassivo);
QString FiltroQt(const QString &cFiltro);

// A refusal of the card: the message, its heading and the control that takes the focus.
struct Rifiuto
{
    QString messaggio;
    QString titolo;
    QString controllo; // object name
};

// Empty messaggio when the card may be confirmed: a kind chosen (lFatture or
// lMassivo) and a file at the source path. cDidascalia heads the message of
// a missing kind.
Rifiuto ValidaScheda(bool lFatture, bool lMassivo, const QString &cSorgente, const QString &cDidascalia);

// The page for the viewer: the text and the file of the private temporary
// folder it goes to ("FEStampa.xml" for an invoice, a notification or an
// order, "FEStampa.html" for the rest), and, for an invoice, the faults the
// schema check found (shown before the invoice, which is shown all the same).
struct Pagina
{
    QString percorso;
    QString testo;
    QStringList difetti;
    // A signed file whose signature is not valid or cannot be checked: what
    // the user is told before anything ("" for a sound or a plain file), the
    // short warning the viewer keeps above the document, and whether the page
    // is shown at all (not when the content does not match its signature).
    QString avvisoFirma;
    QString avvisoVisualizzatore;
    bool lMostra = true;
    // A single document the view does not read, and why, in a sentence for
    // the user ("" when it is read): nothing is shown then (lMostra false).
    QString rifiuto;
};

// Why the view does not read a single document: a file larger than the cap
// of the documents read (XmlSicuro::LimiteDocumento), "" when it is within it.
QString RifiutoDimensione(qint64 nByte);

// Why the view does not read a single document of these bytes: a DOCTYPE or
// entity declaration (in any letter case, also in UTF-16), an encoding that
// is not known or that the bytes do not follow (see
// tqGestioneStringheXML::EsaminaCodificaXml); "" when it reads them.
QString RifiutoContenuto(const QByteArray &dati);

// A bulk-download zip (lMassivo): the daily-receipts summary, else the list
// of invoices. A single document: an invoice with the third-party stylesheet,
// daily receipts as their table, an NSO order with its stylesheet, a
// notification through its view, anything else a page saying it is no valid
// document. A single document that is too large, declares a DOCTYPE or gives
// an encoding that cannot be read is refused, with the reason (rifiuto): the
// source's size is checked before anything is read, the bytes of the file
// read (the XML of a .p7m) after the reading. A .p7m whose signature is not
// valid or cannot be checked gets its warnings; its page is left empty and
// not to be shown when its content does not match its signature. Errore when
// a zip cannot be unpacked (an entry that would land outside the folder, a
// damaged archive).
Pagina Prepara(bool lMassivo, const QString &cSorgente);

// Writes the page's text to its file; false when it cannot be written.
[[nodiscard]] bool Scrivi(const Pagina &pagina);

} // namespace LetturaFileEsterno
