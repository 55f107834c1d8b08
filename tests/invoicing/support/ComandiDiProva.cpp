/*
 * Stands in for the subsystems around the invoice editor: the constructor puts lambdas into the
 * shared ServiziFatturazione services, and each adds a line to chiamate before it answers. Tests
 * set the answers beforehand (testoPdf, rispostaIncasso, registroSiApre) and afterwards read the
 * calls and the last request received. The services are program-wide, so the destructor puts them
 * back. The remaining methods insert rows on the company connection, most returning the new row's
 * ID for use as a key in the next one.
 */
#include "ComandiDiProva.h"

#include "common/tqComandi.h"
#include "common/tqVersioni.h"
#include "shell/ServiziShell.h"

#include <QFile>

namespace tg = tqGestioneTabelle;

ComandiDiProva::ComandiDiProva()
{
    mDittaInLinea::ValoreSessione(QString());

    auto &s = ServiziFatturazione::Attivi();
    // Makes a print handler for one layout name. The returned lambda holds its own copy of nome,
    // so it stays valid after the constructor and this local factory are gone.
    auto stampa = [this](const QString &nome) {
        return [this, nome](const ServiziFatturazione::StampaDocumento &d) {
            // Document 5 asked as PDF through StampaFattura is recorded as "StampaFattura(5,pdf)";
            // without lPdf it ends in "anteprima".
            chiamate << QStringLiteral("%1(%2,%3)").arg(nome).arg(d.nID).arg(d.lPdf ? "pdf" : "anteprima");
            ultimaStampa = d;
            if (d.lPdf && !testoPdf.isEmpty()) {
                // The file gets the fixed attachment name in the temporary folder, so a later PDF
                // overwrites an earlier one. The two parts are joined without adding a separator.
                // When the file cannot be opened nothing is written, yet the call is already
                // recorded.
                QFile f(tqVersioni::CartellaTemp() + ServiziFatturazione::NomeFileAllegato);
                if (f.open(QIODevice::WriteOnly))
                    f.write(testoPdf.toUtf8());
            }
        };
    };
    s.StampaFatturaStandard = stampa(QStringLiteral("StampaFatturaStandard"));
    s.StampaFatturaRitenute = stampa(QStringLiteral("StampaFatturaRitenute"));
    s.StampaFattura = stampa(QStringLiteral("StampaFattura"));
    // The words are the same for any amount; the amount that was asked is found in chiamate.
    s.ImportoInLettere = [this](const QString &importo) {
        chiamate << QStringLiteral("ImportoInLettere(%1)").arg(importo);
        return QStringLiteral("CENTO/00");
    };
    s.EMail = [this](const ServiziFatturazione::MessaggioEMail &m) {
        chiamate << QStringLiteral("EMail(%1)").arg(m.cEmailDestinatario);
        ultimaEMail = m;
        ++numeroEMail;
    };
    // The parameter carries the request in and the answer out, so the request is saved in
    // ultimoIncasso before it is overwritten. A declined answer gets the proposed amount back:
    // with 100 proposed and an answer of 30 with lIncasso false, the caller sees lIncasso false
    // and 100.
    s.FatturaIncasso = [this](ServiziFatturazione::DatiIncasso &d) {
        chiamate << QStringLiteral("FatturaIncasso(%1)").arg(d.nImportoIncasso.formatta());
        ultimoIncasso = d;
        const Currency proposto = d.nImportoIncasso;
        d = rispostaIncasso;
        if (!d.lIncasso)
            d.nImportoIncasso = proposto;
    };
    // The session value is read when the service is called, so the record shows the ID the caller
    // had set by then.
    s.ApriFatturaElettronica = [this] {
        chiamate << QStringLiteral("ApriFatturaElettronica(%1)")
                        .arg(mDittaInLinea::ValoriSessione(QStringLiteral("IDVaiFatturaElettronica")).toInt());
        return registroSiApre;
    };
    s.AggiungiSchedaFatturaElettronica = [this](bool singolo) {
        chiamate << QStringLiteral("AggiungiScheda(%1,%2)")
                        .arg(singolo ? "true" : "false")
                        .arg(mDittaInLinea::ValoriSessione(QStringLiteral("IDFatturaEmessaElettronica")).toInt());
        return registroSiApre;
    };
}

ComandiDiProva::~ComandiDiProva()
{
    // The handlers captured this, so they must be taken out while the object still exists; a call
    // after that would reach a destroyed recorder.
    ServiziFatturazione::Ripristina();
    MainModulo::RipristinaServizi();
}

Currency ComandiDiProva::euro(const char *testo)
{
    // Text that cannot be parsed gives a default Currency and no error, so a mistyped amount in a
    // test shows up as a wrong value.
    return Currency::daTesto(QString::fromUtf8(testo)).value_or(Currency());
}

qint32 ComandiDiProva::cliente(qint64 codice, const QString &ragioneSociale, const QString &email)
{
    auto c = connessione();
    c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, Email) VALUES (?, ?, ?, ?)"),
              {codice, ragioneSociale, ragioneSociale.toUpper(), email});
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

qint32 ComandiDiProva::sede(qint32 idRubrica, int tipo, const QString &indirizzo, const QString &cap,
                            const QString &comune)
{
    auto c = connessione();
    c->Esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, Comune) "
                             "VALUES (?, ?, ?, ?, ?)"),
              {idRubrica, tipo, indirizzo, cap, comune});
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

qint32 ComandiDiProva::documento(const Documento &d)
{
    auto c = connessione();
    // altraRitenuta is bound as the caller's own QVariant, unlike the other amounts, so that a
    // null one can stand for an old row.
    c->Esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Importo, "
                             "SegnoMovimento, Sezionale, PartitaChiusa, CodiceIncasso, Cassa1, Cassa2, "
                             "RitenutaAcconto, AltraRitenuta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {d.codice, d.numero, d.data, d.importo.comeVariant(), d.segno, d.sezionale, d.chiusa, d.codiceIncasso,
               d.cassa1.comeVariant(), d.cassa2.comeVariant(), d.ritenuta.comeVariant(), d.altraRitenuta});
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

qint32 ComandiDiProva::incasso(qint32 idDocumento, Currency importo)
{
    auto c = connessione();
    // The fixed collection date falls after the default document date, 15 March 2024.
    c->Esegui(QStringLiteral("INSERT INTO Incassi (IDFatturaEmessa, DataIncasso, Importo, TipoIncasso) "
                             "VALUES (?, ?, ?, 1)"),
              {idDocumento, QDate(2024, 4, 1), importo.comeVariant()});
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

void ComandiDiProva::datiStudio(const QString &firma)
{
    // Each call adds a row and replaces none, so call it once per test to keep a single studio
    // row.
    connessione()->Esegui(QStringLiteral("INSERT INTO DatiStudio (Denominazione, FirmaEMail) VALUES (?, ?)"),
                          {QStringLiteral("Studio Alfa"), firma});
}

void ComandiDiProva::datiFatturaElettronica()
{
    connessione()->Esegui(QStringLiteral("INSERT INTO DatiFatturaElettronica (IdCodice) VALUES ('01234567890')"));
}

qint32 ComandiDiProva::fatturaElettronica(qint32 idFatturaEmessa, const QString &nomeFile, const QString &causale)
{
    auto c = connessione();
    // The stamp duty is fixed: marked as paid, with an amount of 2 units.
    c->Esegui(QStringLiteral("INSERT INTO FattureElettroniche (IDFatturaEmessa, NomeFile, CausaleDocumento, "
                             "BolloAssolto, BolloImporto, EsigibilitaIva) VALUES (?, ?, ?, 1, ?, 2)"),
              {idFatturaEmessa, nomeFile, causale, Currency::daUnita(2).comeVariant()});
    return c->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

QVariant ComandiDiProva::valore(const QString &sql, const QVariantList &parametri) const
{
    return connessione()->Valore(sql, parametri);
}
