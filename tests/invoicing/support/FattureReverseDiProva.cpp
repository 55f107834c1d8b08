/*
 * Turns a Fattura description into the text of a FatturaPA XML file and writes it to disk. Testo
 * appends the elements from top to bottom in the sequence the schema demands, so a new element has
 * to go in at its schema position. Two helpers decide how a field appears: el writes the element
 * whatever its value, seNonVuoto drops it when the value is empty. Amounts and rates are copied as
 * text and nothing is computed or checked.
 */
#include "FattureReverseDiProva.h"

#include <QFile>

namespace FattureReverseDiProva {

namespace {

// Escapes the characters that would break the markup, such as the ampersand in "Rossi & Figli".
QString x(const QString &t)
{
    return t.toHtmlEscaped();
}

QString el(const QString &nome, const QString &valore)
{
    // Both values go in with one arg call, which substitutes in a single pass: a description
    // holding "%1" stays as it is, whereas chained calls would replace it.
    return QStringLiteral("<%1>%2</%1>\n").arg(nome, x(valore));
}

QString seNonVuoto(const QString &nome, const QString &valore)
{
    return valore.isEmpty() ? QString() : el(nome, valore);
}

} // namespace

QString Testo(const Fattura &f)
{
    // The prefix belongs to the root element alone; the schema leaves the inner elements
    // unqualified, so they are written without it.
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<p:FatturaElettronica versione=\"FPR12\" "
                               "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">\n"
                               "<FatturaElettronicaHeader>\n<DatiTrasmissione>\n<IdTrasmittente>\n");
    // The supplier also figures as the transmitter, so changing idCodiceCedente changes both
    // places.
    t += el(QStringLiteral("IdPaese"), f.idPaeseCedente) + el(QStringLiteral("IdCodice"), f.idCodiceCedente);
    t += QStringLiteral("</IdTrasmittente>\n<ProgressivoInvio>00017</ProgressivoInvio>\n"
                        "<FormatoTrasmissione>FPR12</FormatoTrasmissione>\n"
                        "<CodiceDestinatario>0000000</CodiceDestinatario>\n</DatiTrasmissione>\n");

    t += QStringLiteral("<CedentePrestatore>\n<DatiAnagrafici>\n<IdFiscaleIVA>\n");
    t += el(QStringLiteral("IdPaese"), f.idPaeseCedente) + el(QStringLiteral("IdCodice"), f.idCodiceCedente);
    t += QStringLiteral("</IdFiscaleIVA>\n") + seNonVuoto(QStringLiteral("CodiceFiscale"), f.codiceFiscaleCedente);
    t += QStringLiteral("<Anagrafica>\n");
    // The schema takes either the company name or first name with surname. With denominazione
    // empty both personal elements are written, even if nome or cognome is empty.
    if (!f.denominazione.isEmpty())
        t += el(QStringLiteral("Denominazione"), f.denominazione);
    else
        t += el(QStringLiteral("Nome"), f.nome) + el(QStringLiteral("Cognome"), f.cognome);
    t += QStringLiteral("</Anagrafica>\n<RegimeFiscale>RF01</RegimeFiscale>\n</DatiAnagrafici>\n<Sede>\n");
    t += el(QStringLiteral("Indirizzo"), f.indirizzo) + seNonVuoto(QStringLiteral("NumeroCivico"), f.numeroCivico) +
         el(QStringLiteral("CAP"), f.cap) + el(QStringLiteral("Comune"), f.comune) +
         seNonVuoto(QStringLiteral("Provincia"), f.provincia) + QStringLiteral("<Nazione>IT</Nazione>\n</Sede>\n");
    if (!f.telefono.isEmpty() || !f.fax.isEmpty() || !f.email.isEmpty())
        t += QStringLiteral("<Contatti>\n") + seNonVuoto(QStringLiteral("Telefono"), f.telefono) +
             seNonVuoto(QStringLiteral("Fax"), f.fax) + seNonVuoto(QStringLiteral("Email"), f.email) +
             QStringLiteral("</Contatti>\n");
    t += QStringLiteral("</CedentePrestatore>\n");

    t += QStringLiteral("<CessionarioCommittente>\n<DatiAnagrafici>\n");
    // The country is fixed to IT here. Clearing idCodiceCessionario drops the whole block and
    // leaves the tax code to identify the buyer; clearing both leaves the buyer without an
    // identifier.
    if (!f.idCodiceCessionario.isEmpty())
        t += QStringLiteral("<IdFiscaleIVA>\n<IdPaese>IT</IdPaese>\n") +
             el(QStringLiteral("IdCodice"), f.idCodiceCessionario) + QStringLiteral("</IdFiscaleIVA>\n");
    t += seNonVuoto(QStringLiteral("CodiceFiscale"), f.codiceFiscaleCessionario);
    t += QStringLiteral("<Anagrafica>\n<Denominazione>Studio Velmorasti S.r.l.</Denominazione>\n</Anagrafica>\n"
                        "</DatiAnagrafici>\n<Sede>\n<Indirizzo>Corso Garibaldi 10</Indirizzo>\n<CAP>47121</CAP>\n"
                        "<Comune>Forlì</Comune>\n<Provincia>FC</Provincia>\n<Nazione>IT</Nazione>\n</Sede>\n"
                        "</CessionarioCommittente>\n</FatturaElettronicaHeader>\n");

    t += QStringLiteral("<FatturaElettronicaBody>\n<DatiGenerali>\n<DatiGeneraliDocumento>\n");
    t += el(QStringLiteral("TipoDocumento"), f.tipoDocumento) + QStringLiteral("<Divisa>EUR</Divisa>\n") +
         el(QStringLiteral("Data"), f.data) + el(QStringLiteral("Numero"), f.numero);
    t += QStringLiteral("</DatiGeneraliDocumento>\n</DatiGenerali>\n<DatiBeniServizi>\n");
    // Numbering starts at 1 because n is raised before use: two lines get 1 and 2, in list order.
    int n = 0;
    for (const Linea &l : f.linee) {
        t += QStringLiteral("<DettaglioLinee>\n") + el(QStringLiteral("NumeroLinea"), QString::number(++n)) +
             el(QStringLiteral("Descrizione"), l.descrizione) + seNonVuoto(QStringLiteral("Quantita"), l.quantita) +
             el(QStringLiteral("PrezzoUnitario"), l.prezzoUnitario) +
             el(QStringLiteral("PrezzoTotale"), l.prezzoTotale) + el(QStringLiteral("AliquotaIVA"), l.aliquota) +
             seNonVuoto(QStringLiteral("Natura"), l.natura) + QStringLiteral("</DettaglioLinee>\n");
    }
    // Summaries are independent of the lines. A test that sets a line's prezzoTotale to "500.00"
    // must change imponibile too, or the summary still says "1000.00".
    for (const Riepilogo &r : f.riepiloghi) {
        t += QStringLiteral("<DatiRiepilogo>\n") + el(QStringLiteral("AliquotaIVA"), r.aliquota) +
             seNonVuoto(QStringLiteral("Natura"), r.natura) + el(QStringLiteral("ImponibileImporto"), r.imponibile) +
             el(QStringLiteral("Imposta"), r.imposta) +
             seNonVuoto(QStringLiteral("RiferimentoNormativo"), r.riferimentoNormativo) +
             QStringLiteral("</DatiRiepilogo>\n");
    }
    t += QStringLiteral("</DatiBeniServizi>\n</FatturaElettronicaBody>\n</p:FatturaElettronica>\n");
    return t;
}

bool Scrivi(const Fattura &f, const QString &percorso)
{
    QFile file(percorso);
    // The conversion has to match the encoding named in the XML declaration. The size compared
    // below is in bytes, not characters: "Forlì" has 5 characters but 6 bytes.
    const QByteArray dati = Testo(f).toUtf8();
    // Truncate removes what a longer earlier file would leave after the closing tag. A failed open
    // skips the write, and a short write counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(dati) == dati.size();
}

} // namespace FattureReverseDiProva
