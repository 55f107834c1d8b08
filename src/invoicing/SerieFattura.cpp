/*
 * Reads the numbering series of the invoice editor from the session and derives the window caption
 * from it. DaSessione copies three values into an independent object, and DidascaliaFinestra works
 * on that copy alone, so later session changes don't affect it.
 */
#include "invoicing/SerieFattura.h"

#include "common/ValoriSessione.h"

namespace {

QVariant Valore(const QString &chiave)
{
    // A missing key comes back as an invalid QVariant, which lets DaSessione tell it apart from a
    // stored 0.
    return mDittaInLinea::EsisteValoreSessione(chiave) ? mDittaInLinea::ValoriSessione(chiave) : QVariant();
}

} // namespace

SerieFattura SerieFattura::DaSessione()
{
    SerieFattura s;
    const QVariant segno = Valore(QStringLiteral("SegnoMovimento"));
    const QVariant sezionale = Valore(QStringLiteral("Sezionale"));
    // An invalid variant would convert to 0, which is neither sign, so the default of 1 has to be
    // given explicitly.
    s.nSegno = segno.isValid() ? qint16(segno.toInt()) : qint16(1);
    s.nSezionale = sezionale.isValid() ? quint8(sezionale.toUInt()) : quint8(0);
    s.cDescrizioneDocumento = Valore(QStringLiteral("DescrizioneDocumento")).toString();
    return s;
}

QString SerieFattura::DidascaliaFinestra() const
{
    // Checked before the series, so a credit note gets the same caption whatever its nSezionale.
    if (nSegno == -1)
        return QStringLiteral("Note di credito");
    if (nSegno != 1)
        return QStringLiteral("Fattura Immediata");
    const QString prima = QStringLiteral(" - Prima o Unica Numerazione");
    const QString seconda = QStringLiteral(" - Seconda Numerazione");
    const QString td16 = QStringLiteral("TD16 - Fatture Reverse Charge Interno");
    const QString td17 = QStringLiteral("TD17 - Acquisti Servizi dall'estero (Intra-Extra)");
    const QString td18 = QStringLiteral("TD18 - Acquisti Beni Intracomunitari");
    const QString td19 = QStringLiteral("TD19 - Acquisti Beni da Soggetti Esteri");
    const QString td20 = QStringLiteral("TD20 - AutoFatture per Regolazione e Integrazione");
    const QString td28 = QStringLiteral("TD28 - Acquisti da San Marino con IVA (fattura cartacea)");
    // Series 6 to 10 and 11 to 15 hold the same five types in the two numberings, five apart: 8
    // and 13 are both TD18. TD28 breaks the pattern with 16 and 17.
    switch (nSezionale) {
    case 0:
        return QStringLiteral("Fatture / Parcelle") + prima;
    case 1:
        return QStringLiteral("Fatture / Parcelle") + seconda;
    case 6:
        return td16 + prima;
    case 7:
        return td17 + prima;
    case 8:
        return td18 + prima;
    case 9:
        return td19 + prima;
    case 10:
        return td20 + prima;
    case 11:
        return td16 + seconda;
    case 12:
        return td17 + seconda;
    case 13:
        return td18 + seconda;
    case 14:
        return td19 + seconda;
    case 15:
        return td20 + seconda;
    case 16:
        return td28 + prima;
    case 17:
        return td28 + seconda;
    // Reached by series 2 to 5 and those above 17.
    default:
        return QStringLiteral("Fattura Immediata");
    }
}
