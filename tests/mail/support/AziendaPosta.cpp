/*
 * Sets up the company that the mail tests run on and writes the rows they read. The constructor
 * prepares the company data, the document titles and the menu page, so a test can start adding
 * rows straight away. The code given to cliente goes into Fattura's cliente field, and the id that
 * fattura returns is the one incasso takes.
 */
#include "AziendaPosta.h"

#include "common/Connessione.h"
#include "database/mDittaInLinea.h"

#include <QtTest>

AziendaPosta::AziendaPosta()
{
    Studio s;
    s.Denominazione = Ditta;
    s.altri = {{QStringLiteral("FirmaEMail"), Firma}};
    datiStudio(s);
    sigla(Sigla{});
    // The titles are changed on a copy of the current company data, so its other fields go back as
    // they were.
    mDittaInLinea::DatiAziendaInLinea dati = mDittaInLinea::DatiAzienda();
    dati.TitoloFattura = QStringLiteral("Fattura");
    dati.TitoloFatturaSezionale = QStringLiteral("Fattura B");
    dati.TitoloNotaCredito = QStringLiteral("Nota di credito");
    dati.TitoloProForma = QStringLiteral("Fattura pro-forma");
    dati.TitoloIntegrazione = QStringLiteral("Fattura di Integrazione");
    mDittaInLinea::AggiornaDatiAzienda(dati, Ditta);
    copiaPagine({QStringLiteral("mnuEmailInvioFatture.HTM")});
}

qint32 AziendaPosta::cliente(const Cliente &c)
{
    Controparte k;
    k.Codice = c.codice;
    k.RagioneSociale = c.ragioneSociale;
    // A null address is passed as a null value, while an empty but non-null string stays a string.
    k.altri = {{QStringLiteral("Email"), c.email.isNull() ? QVariant() : QVariant(c.email)},
               {QStringLiteral("CodGruppo"), c.gruppo}};
    return controparte(k);
}

qint32 AziendaPosta::fattura(const Fattura &f)
{
    Documento d;
    d.NumeroDocumento = f.numero;
    d.DataDocumento = f.data;
    d.SegnoMovimento = f.segno;
    d.Sezionale = f.sezionale;
    d.codRubrica = f.cliente;
    d.Importo = f.importo;
    // Taxable amount and VAT are fixed, here and in the rows below, whatever importo says; only a
    // total of 1220 equals 1000 + 220.
    d.Imponibile = Currency::daUnita(1000);
    d.Iva = Currency::daUnita(220);
    d.Cassa1 = f.cassa1;
    d.RitenutaAcconto = f.ritenuta;
    d.AltraRitenuta = f.altraRitenuta;
    d.altri = {{QStringLiteral("PartitaChiusa"), f.chiusa}};
    const qint32 id = documento(d);
    // The line and the VAT row need the document's id, so the document is inserted first.
    riga(id, Riga{.RigaInFattura = QStringLiteral("Consulenza fiscale"),
                  .Importo = Currency::daUnita(1000),
                  .codRubrica = f.cliente});
    rigaIva(id, RigaIva{.Imponibile = Currency::daUnita(1000), .Iva = Currency::daUnita(220)});
    return id;
}

qint32 AziendaPosta::incasso(qint32 idDocumento, Currency importo, const QDate &data)
{
    return InserisciRiga(QStringLiteral("Incassi"), {{QStringLiteral("IDFatturaEmessa"), idDocumento},
                                                     {QStringLiteral("DataIncasso"), data},
                                                     {QStringLiteral("Importo"), importo.comeVariant()},
                                                     {QStringLiteral("TipoIncasso"), 4}});
}
