<?xml version="1.0" encoding="UTF-8"?>
<!-- The local sheet that the address of the NSO purchase-order stylesheet (a
     setting) stands for: order number and date, buyer and seller, delivery and
     lines of an order in the UBL form, in the plain HTML of the program's
     viewer. Elements are matched by local name, whatever their prefixes. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <xsl:decimal-format name="it" decimal-separator="," grouping-separator="."/>

  <xsl:template name="importo">
    <xsl:param name="v"/>
    <xsl:choose>
      <xsl:when test="string(number($v)) != 'NaN'">
        <xsl:value-of select="format-number(number($v), '#.##0,00######', 'it')"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$v"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="data">
    <xsl:param name="v"/>
    <xsl:choose>
      <xsl:when test="string-length($v) &gt;= 10 and substring($v, 5, 1) = '-'">
        <xsl:value-of select="concat(substring($v, 9, 2), '/', substring($v, 6, 2), '/', substring($v, 1, 4))"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$v"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A party: its name, identifiers and address. -->
  <xsl:template name="parte">
    <xsl:param name="p"/>
    <b><xsl:value-of select="$p/*[local-name()='PartyName']/*[local-name()='Name'] | $p/*[local-name()='PartyLegalEntity']/*[local-name()='RegistrationName']"/></b><br/>
    <xsl:for-each select="$p/*[local-name()='EndpointID']">Endpoint: <xsl:value-of select="."/><br/></xsl:for-each>
    <xsl:for-each select="$p/*[local-name()='PartyIdentification']/*[local-name()='ID']">Identificativo: <xsl:value-of select="."/><br/></xsl:for-each>
    <xsl:for-each select="$p/*[local-name()='PartyTaxScheme']/*[local-name()='CompanyID']">Partita IVA: <xsl:value-of select="."/><br/></xsl:for-each>
    <xsl:for-each select="$p/*[local-name()='PostalAddress']">
      <xsl:value-of select="*[local-name()='StreetName']"/><br/>
      <xsl:value-of select="*[local-name()='PostalZone']"/><xsl:text> </xsl:text><xsl:value-of select="*[local-name()='CityName']"/>
      <xsl:text> </xsl:text><xsl:value-of select="*[local-name()='Country']/*[local-name()='IdentificationCode']"/><br/>
    </xsl:for-each>
  </xsl:template>

  <xsl:template match="/">
    <xsl:variable name="o" select="/*"/>
    <html>
      <head><title>Ordine NSO</title></head>
      <body bgcolor="#FFFFFF">
        <font face="Arial" size="2">
          <h2>
            <xsl:choose>
              <xsl:when test="local-name($o) = 'OrderResponse'">Risposta a ordine</xsl:when>
              <xsl:otherwise>Ordine</xsl:otherwise>
            </xsl:choose>
            n. <xsl:value-of select="$o/*[local-name()='ID']"/>
            del <xsl:call-template name="data"><xsl:with-param name="v" select="string($o/*[local-name()='IssueDate'])"/></xsl:call-template>
          </h2>
          <xsl:for-each select="$o/*[local-name()='Note']"><p><xsl:value-of select="."/></p></xsl:for-each>
          <table border="1" cellspacing="0" cellpadding="3" width="100%">
            <tr>
              <th bgcolor="#E0E0E0" align="left" width="50%">Cliente</th>
              <th bgcolor="#E0E0E0" align="left" width="50%">Fornitore</th>
            </tr>
            <tr>
              <td valign="top"><xsl:call-template name="parte">
                <xsl:with-param name="p" select="$o/*[local-name()='BuyerCustomerParty']/*[local-name()='Party']"/></xsl:call-template></td>
              <td valign="top"><xsl:call-template name="parte">
                <xsl:with-param name="p" select="$o/*[local-name()='SellerSupplierParty']/*[local-name()='Party']"/></xsl:call-template></td>
            </tr>
          </table>
          <xsl:for-each select="$o/*[local-name()='Delivery']">
            <p>Consegna: <xsl:value-of select="*[local-name()='DeliveryLocation']/*[local-name()='Address']/*[local-name()='StreetName']"/>
              <xsl:for-each select="*[local-name()='RequestedDeliveryPeriod']/*[local-name()='StartDate']">
                dal <xsl:call-template name="data"><xsl:with-param name="v" select="string(.)"/></xsl:call-template></xsl:for-each>
              <xsl:for-each select="*[local-name()='RequestedDeliveryPeriod']/*[local-name()='EndDate']">
                al <xsl:call-template name="data"><xsl:with-param name="v" select="string(.)"/></xsl:call-template></xsl:for-each>
            </p>
          </xsl:for-each>
          <h3>Righe</h3>
          <table border="1" cellspacing="0" cellpadding="3" width="100%">
            <tr>
              <th bgcolor="#E0E0E0">N.</th>
              <th bgcolor="#E0E0E0" align="left">Articolo</th>
              <th bgcolor="#E0E0E0" align="right">Quantità</th>
              <th bgcolor="#E0E0E0" align="right">Prezzo</th>
              <th bgcolor="#E0E0E0" align="right">Importo</th>
            </tr>
            <xsl:for-each select="$o/*[local-name()='OrderLine']/*[local-name()='LineItem']">
              <tr>
                <td align="center"><xsl:value-of select="*[local-name()='ID']"/></td>
                <td><xsl:value-of select="*[local-name()='Item']/*[local-name()='Name']"/>
                  <xsl:for-each select="*[local-name()='Item']/*[local-name()='Description']"><br/><xsl:value-of select="."/></xsl:for-each></td>
                <td align="right"><xsl:call-template name="importo"><xsl:with-param name="v" select="string(*[local-name()='Quantity'])"/></xsl:call-template>
                  <xsl:text> </xsl:text><xsl:value-of select="*[local-name()='Quantity']/@unitCode"/></td>
                <td align="right"><xsl:call-template name="importo"><xsl:with-param name="v" select="string(*[local-name()='Price']/*[local-name()='PriceAmount'])"/></xsl:call-template></td>
                <td align="right"><xsl:call-template name="importo"><xsl:with-param name="v" select="string(*[local-name()='LineExtensionAmount'])"/></xsl:call-template></td>
              </tr>
            </xsl:for-each>
          </table>
          <xsl:for-each select="$o/*[local-name()='AnticipatedMonetaryTotal']">
            <p><b>Totale: <xsl:call-template name="importo"><xsl:with-param name="v" select="string(*[local-name()='PayableAmount'])"/></xsl:call-template>
              <xsl:text> </xsl:text><xsl:value-of select="*[local-name()='PayableAmount']/@currencyID"/></b></p>
          </xsl:for-each>
        </font>
      </body>
    </html>
  </xsl:template>

</xsl:stylesheet>
