#include "sdi/RiepilogoFE.h"

#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"
#include "sdi/ContestoRaccoltaFE.h"
#include "sdi/ControlliFE.h"
#include "sdi/FileCartelleFE.h"
#include "sdi/LineeFE.h"
#include "sdi/ScritturaXml.h"
#include "sdi/TestiRegistroFE.h"
#include "shell/Avvio.h"

#include <QSet>

#include <algorithm>

namespace tg = tqGestioneTabelle;

namespace mFatturaElettronica {

namespace {

// The exchange system takes files of at most 5 MB: an attachment larger than
// that could never travel inside one.
constexpr qint64 LimiteAllegato = 5 * 1024 * 1024;

// The mark of the exemption reference whose rows add only their tax to the
// document total (searched exactly, letter case counts).
const QString RiferimentoSoloImposta = QStringLiteral("#N020100#");

tg::Recordset Leggi(const std::shared_ptr<tg::Connessione> &db, const QString &sql, const QVariantList &valori)
{
    return tg::Recordset(db, sql, valori, tg::adOpenStatic, tg::adLockReadOnly);
}

void RaccogliGruppiIva(ContestoRaccolta &ctx, RecordFattura &r)
{
    // One block per row, by the code as text (a null code is "", compared
    // without regard to case as the code column is), the stored rate, then
    // the row's order: the rows of one code and rate stand together.
    std::vector<const RigaDettaglioIvaFE *> righe;
    for (const RigaDettaglioIvaFE &d : ctx.Dettaglio())
        righe.push_back(&d);
    std::sort(righe.begin(), righe.end(), [](const RigaDettaglioIvaFE *a, const RigaDettaglioIvaFE *b) {
        return a->nOrdineRiepilogo < b->nOrdineRiepilogo;
    });
    for (const RigaDettaglioIvaFE *d : righe) {
        RigaRiepilogo g;
        g.SiglaIva = d->CodSiglaIva;
        g.AliquotaIva = Currency::daGrezzo(d->nAliquotaGrezza);
        g.Imponibile = Currency::daGrezzo(d->nImponibileGrezzo);
        // What the lines and the funds carry now, as the row will hold it.
        g.ImponibileElettronica = d->lAssegnata ? d->Elettronica : Currency::daGrezzo(d->nElettronicaGrezza);
        g.Imposta = Currency::daGrezzo(d->nIvaGrezza);
        r.Riepilogo.Righe.push_back(g);
    }
    for (RigaRiepilogo &g : r.Riepilogo.Righe) {
        // A code without a nature of the 2021 coding gets neither nature nor exemption.
        const SiglaIvaFE sigla = ctx.Sigla(g.SiglaIva.trimmed());
        if (sigla.trovata && !sigla.NuovaNatura.isEmpty()) {
            g.Natura = sigla.NuovaNatura;
            g.AswTipoEsenzione = sigla.AswTipoEsenzione;
        }
        g.RiferimentoNormativo = ctx.Riferimento(g.AswTipoEsenzione);
    }
}

void RaccogliAllegati(const std::shared_ptr<tg::Connessione> &db, RecordFattura &r)
{
    qint64 codRubrica = 0;
    {
        tg::Recordset rs = Leggi(db,
                                 QStringLiteral("SELECT codRubrica, NomeFile, EstensioneFile, Compressione, Formato, "
                                                "Descrizione FROM CatalogoAllegati WHERE IDFatturaElettronica = ? "
                                                "ORDER BY ID"),
                                 {r.IDFatturaElettronica});
        if (rs.Eof())
            return;
        codRubrica = rs[QStringLiteral("codRubrica")].Intero();
        for (; !rs.Eof(); rs.MoveNext()) {
            AllegatoFE a;
            a.NomeAttachment = rs[QStringLiteral("NomeFile")].Testo() + rs[QStringLiteral("EstensioneFile")].Testo();
            a.Compressione = rs[QStringLiteral("Compressione")].Testo();
            a.Formato = rs[QStringLiteral("Formato")].Testo();
            a.Descrizione = rs[QStringLiteral("Descrizione")].Testo();
            r.Riepilogo.Allegati.push_back(a);
        }
    }
    r.Riepilogo.CartellaAllegati = RegistroFE::PercorsoAllegatiCliente(QString::number(codRubrica));
    tg::Percorso(tg::PercorsoAllegatiFE, r.Riepilogo.CartellaAllegati);
    for (AllegatoFE &a : r.Riepilogo.Allegati) {
        // Only a plain name of the customer's own folder, never through a link.
        a.Motivo = FileCartelleFE::VerificaNomeAllegato(a.NomeAttachment);
        if (!a.Motivo.isEmpty()) {
            a.lNomeValido = false;
            continue;
        }
        a.Percorso = r.Riepilogo.CartellaAllegati + a.NomeAttachment;
        QByteArray contenuto;
        if (!FileCartelleFE::LeggiAllegato(r.Riepilogo.CartellaAllegati, a.NomeAttachment, LimiteAllegato, contenuto,
                                           &a.Motivo))
            continue;
        if (contenuto.isEmpty()) {
            // Attachment is mandatory and an empty one would be left out.
            a.Motivo = QStringLiteral("il file è vuoto");
            continue;
        }
        a.Base64 = contenuto.toBase64();
        a.lLeggibile = true;
    }
}

// The EsigibilitaIVA letter: I immediate, D deferred, S split payment; none otherwise.
QString LetteraEsigibilita(quint8 nEsigibilita)
{
    static const QString lettere = QStringLiteral("IDS");
    return nEsigibilita < lettere.size() ? QString(lettere.at(nEsigibilita)) : QString();
}

// The letter of one summary row. The tax of a reverse-charge row (nature N6
// and its sub-codes) is the customer's own to account for: it is never paid
// through the split payment, and the exchange system rejects such a row with
// S (its check 00420). That row is immediate, whatever the document's split
// payment; the other rows keep the document's letter.
QString LetteraEsigibilitaRiga(const QString &cDocumento, const QString &cNatura)
{
    if (cDocumento == QLatin1String("S") && cNatura.trimmed().startsWith(QLatin1String("N6")))
        return QStringLiteral("I");
    return cDocumento;
}

} // namespace

void RaccogliRiepilogo(ContestoRaccolta &ctx, RecordFattura &r)
{
    r.Riepilogo = DatiRiepilogo();
    RaccogliGruppiIva(ctx, r);
    RaccogliAllegati(ctx.Db(), r);
}

void RaccogliRiepilogo(const std::shared_ptr<tg::Connessione> &db, RecordFattura &r)
{
    ContestoRaccolta ctx(db, r.IDFatturaEmessa);
    RaccogliRiepilogo(ctx, r);
}

QString CreaRiepilogo(const RecordFattura &r, Currency &ImportoTotaleDocumento)
{
    QString x;
    const QString esigibilita = LetteraEsigibilita(r.EsigibilitaIva);
    for (const RigaRiepilogo &g : r.Riepilogo.Righe) {
        const Currency imponibile = g.Imponibile.arrotondato(2);
        // What the rounded taxable amount differs from the amounts that the
        // lines and fund blocks carry for this code and rate.
        const Currency arrotondamento = imponibile - g.ImponibileElettronica;
        const Currency imposta = g.Imposta.arrotondato(2);
        ImportoTotaleDocumento += imposta;
        if (!g.RiferimentoNormativo.contains(RiferimentoSoloImposta))
            ImportoTotaleDocumento += imponibile;

        AggiungiElementoXml(x, 1, QStringLiteral("DatiRiepilogo"));
        AggiungiElementoXml(x, 2, QStringLiteral("AliquotaIVA"), g.AliquotaIva.comeVariant(), XmlImporto2);
        AggiungiElementoXml(x, 2, QStringLiteral("Natura"), g.Natura, XmlTesto);
        AggiungiElementoXml(x, 2, QStringLiteral("Arrotondamento"), arrotondamento.comeVariant(), XmlImporto);
        AggiungiElementoXml(x, 2, QStringLiteral("ImponibileImporto"), imponibile.comeVariant(), XmlImporto2);
        AggiungiElementoXml(x, 2, QStringLiteral("Imposta"), imposta.comeVariant(), XmlImporto2);
        AggiungiElementoXml(x, 2, QStringLiteral("EsigibilitaIVA"), LetteraEsigibilitaRiga(esigibilita, g.Natura),
                            XmlTesto);
        if (!g.Natura.isEmpty())
            AggiungiElementoXml(x, 2, QStringLiteral("RiferimentoNormativo"), g.RiferimentoNormativo, XmlNormale);
        AggiungiElementoXml(x, 3, QStringLiteral("DatiRiepilogo"));
    }
    // The total is the amount of the document net of its cash discount
    // (ScontoMaggiorazione of the general data), tax included.
    ImportoTotaleDocumento -= r.ImportoSconto;
    return x;
}

QString CreaDatiPagamento(const RecordFattura &r)
{
    if (r.PagamentoModalita.isEmpty())
        return QString();
    QString x;
    AggiungiElementoXml(x, 1, QStringLiteral("DatiPagamento"));
    AggiungiElementoXml(x, 2, QStringLiteral("CondizioniPagamento"), r.PagamentoCondizioni, XmlTesto);
    AggiungiElementoXml(x, 1, QStringLiteral("DettaglioPagamento"));
    AggiungiElementoXml(x, 2, QStringLiteral("ModalitaPagamento"), r.PagamentoModalita, XmlTesto);
    AggiungiElementoXml(x, 2, QStringLiteral("DataScadenzaPagamento"), r.PagamentoDataScadenza, XmlData);
    AggiungiElementoXml(x, 2, QStringLiteral("ImportoPagamento"), r.ImportoPagamento.comeVariant(), XmlImporto2);
    AggiungiElementoXml(x, 2, QStringLiteral("CodUfficioPostale"), r.PagamentoUfficioPostale, XmlNormale);
    AggiungiElementoXml(x, 2, QStringLiteral("IstitutoFinanziario"), r.PagamentoIstituto, XmlNormale);
    AggiungiElementoXml(x, 2, QStringLiteral("IBAN"), r.PagamentoIBAN, XmlTesto);
    AggiungiElementoXml(x, 2, QStringLiteral("BIC"), r.PagamentoBIC, XmlTesto);
    AggiungiElementoXml(x, 3, QStringLiteral("DettaglioPagamento"));
    AggiungiElementoXml(x, 3, QStringLiteral("DatiPagamento"));
    return x;
}

QString CreaAllegati(const RecordFattura &r)
{
    QString x;
    for (const AllegatoFE &a : r.Riepilogo.Allegati) {
        AggiungiElementoXml(x, 1, QStringLiteral("Allegati"));
        AggiungiElementoXml(x, 2, QStringLiteral("NomeAttachment"), a.NomeAttachment, XmlNormale);
        AggiungiElementoXml(x, 2, QStringLiteral("AlgoritmoCompressione"), a.Compressione, XmlTesto);
        AggiungiElementoXml(x, 2, QStringLiteral("FormatoAttachment"), a.Formato, XmlTesto);
        AggiungiElementoXml(x, 2, QStringLiteral("DescrizioneAttachment"), a.Descrizione, XmlNormale);
        // Not readable (only a display gets this far): no Attachment.
        AggiungiElementoXml(x, 2, QStringLiteral("Attachment"), QString::fromLatin1(a.Base64), XmlTesto);
        AggiungiElementoXml(x, 3, QStringLiteral("Allegati"));
    }
    return x;
}

QStringList AnomalieSigleIvaRiepilogo(const RecordFattura &r, const CodiciFE &codici)
{
    // Natures that the exchange system refuses since 2021 without their sub-code.
    static const QSet<QString> natureGeneriche = {QStringLiteral("N2"), QStringLiteral("N3"), QStringLiteral("N6")};
    QStringList anomalie;
    for (const RigaRiepilogo &g : r.Riepilogo.Righe) {
        const QString codice = g.SiglaIva.trimmed();
        // The rate as it is written (2 decimals).
        const Currency aliquota = g.AliquotaIva.arrotondato(2);
        QString voce;
        if (g.Natura.isEmpty()) {
            if (aliquota.isZero())
                voce = QStringLiteral("Sigla Iva %1: inserire la Natura (aliquota 0%)").arg(codice);
        } else if (!codici.Natura.contains(g.Natura) || natureGeneriche.contains(g.Natura) || aliquota > Currency()) {
            voce = QStringLiteral("Sigla Iva %1: Natura %2 non valida").arg(codice, g.Natura);
        }
        if (!voce.isEmpty() && !anomalie.contains(voce))
            anomalie << voce;
    }
    return anomalie;
}

QStringList AnomaliePagamentoAllegati(const RecordFattura &r, const CodiciFE &codici)
{
    QStringList anomalie;
    // The payment block is written only with a payment method.
    if (!r.PagamentoModalita.isEmpty()) {
        if (!codici.ModalitaPagamento.contains(r.PagamentoModalita))
            anomalie << QStringLiteral("Modalità Pagamento %1 non valida").arg(r.PagamentoModalita);
        if (r.PagamentoCondizioni.isEmpty())
            anomalie << QStringLiteral("Inserire Condizioni Pagamento");
        else if (!codici.CondizioniPagamento.contains(r.PagamentoCondizioni))
            anomalie << QStringLiteral("Condizioni Pagamento %1 non valide").arg(r.PagamentoCondizioni);
    }
    for (const AllegatoFE &a : r.Riepilogo.Allegati) {
        if (!a.lNomeValido)
            anomalie << a.Motivo;
        else if (!a.lLeggibile)
            anomalie << QStringLiteral("Allegato non leggibile: ") + a.NomeAttachment;
    }
    return anomalie;
}

} // namespace mFatturaElettronica
