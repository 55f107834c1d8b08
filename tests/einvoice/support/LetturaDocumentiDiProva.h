#pragma once

#include "database/ServiziAzienda.h"

// Until the document loading is registered by the e-invoice folder, the tests
// register a reader that loads a file as the loading does for plain .xml
// documents that are no invoice: one character per byte, NUL characters
// dropped. Registered for the object's life.
class LetturaDocumentiDiProva final : public ServiziAzienda::LetturaXml
{
public:
    LetturaDocumentiDiProva();
    ~LetturaDocumentiDiProva() override;
    QString LeggiDocumentoXml(const QString &cFile, bool lNormalizza) override;
    QString LeggiElementoXml(const QString &cXml, const QString &cElemento) override;

private:
    ServiziAzienda::LetturaXml *m_precedente;
};
